/*
 * Lays out the filter panel: the scope fills the top up to scopeHeight, and the card below holds a
 * header row of "filterModel" cells, the response strip, and a bottom line of eight parameter
 * chips. A cell click goes through selectModel into the parameter, and the parameter watch calls
 * refreshModelCells back, so the lit cell follows the parameter, not the click. paint draws only
 * the card and its titles, so resized must cut the header from the same frameBounds with the same
 * height for the cells to sit inside it.
 */
#include "ui/widgets/VoiceFilterPanel.h"

#include "ui/widgets/ChoiceCells.h"
#include "ui/widgets/PanelFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    const juce::String modelId ("filterModel");

    constexpr int headerHeight = 32;
    constexpr int titleWidth = 60;
    constexpr int cellRowRightMargin = 70;
    constexpr int cellHeight = 32;
    constexpr int cellGap = 4;
    constexpr int chipHeight = 20;
    constexpr int chipGap = 4;
    // Indexed in chipRow order: ON, cutoff, resonance, envelope amount, then A, D, S, R.
    constexpr std::array<int, 8> chipWidths { 44, 74, 64, 72, 64, 64, 64, 64 };
    constexpr int chipRowWidth = 538; // the widths above with their seven gaps
} // namespace

VoiceFilterPanel::VoiceFilterPanel (juce::AudioProcessorValueTreeState& state, VantlesAudioProcessor& processor)
    : apvts (state)
    , radioGroupId (choiceCells::nextRadioGroupId<VoiceFilterPanel>())
{
    scope = std::make_unique<VoiceScope> (processor);
    responseStrip = std::make_unique<FilterResponseStrip> (apvts);
    addAndMakeVisible (*scope);
    addAndMakeVisible (*responseStrip);

    // The label order sets the index passed to selectModel: LADDER 0, ACID 1, SVF 2, PHASE 3.
    choiceCells::buildTextCells (*this, modelCells, { "LADDER", "ACID", "SVF", "PHASE" }, radioGroupId,
                                 [this] (int index) { selectModel (index); });

    enabledChip = std::make_unique<ValueChip> (apvts, "filterEnabled", "ON");
    cutoffChip = std::make_unique<ValueChip> (apvts, "filterCutoff", "CUTOFF");
    resonanceChip = std::make_unique<ValueChip> (apvts, "filterReso", "RESO");
    envAmountChip = std::make_unique<ValueChip> (apvts, "filterEnvAmount", "ENV");
    attackChip = std::make_unique<ValueChip> (apvts, "filterAttack", "A");
    decayChip = std::make_unique<ValueChip> (apvts, "filterDecay", "D");
    sustainChip = std::make_unique<ValueChip> (apvts, "filterSustain", "S");
    releaseChip = std::make_unique<ValueChip> (apvts, "filterRelease", "R");

    for (auto* chip : chipRow())
        addAndMakeVisible (*chip);

    // If the parameter is missing no watch is made, and the cells are lit only once, by the call
    // below.
    if (auto* model = apvts.getParameter (modelId))
        modelWatch = std::make_unique<ParameterWatch> (*model, [this] { refreshModelCells(); });

    refreshModelCells();
}

VoiceFilterPanel::~VoiceFilterPanel() = default;

std::array<ValueChip*, 8> VoiceFilterPanel::chipRow() const noexcept
{
    return { enabledChip.get(), cutoffChip.get(), resonanceChip.get(), envAmountChip.get(),
             attackChip.get(),  decayChip.get(),  sustainChip.get(),   releaseChip.get() };
}

void VoiceFilterPanel::selectModel (int index)
{
    choiceCells::select (apvts, modelId, index);
}

void VoiceFilterPanel::refreshModelCells()
{
    choiceCells::refresh (modelCells, choiceCells::currentIndex (apvts, modelId));
}

juce::Rectangle<int> VoiceFilterPanel::frameBounds() const
{
    const auto h = getHeight();
    // Both clamps keep the card from starting below the panel: at height 300 the card starts at
    // 264 and is 36 high; at height 200 the scope takes it all, the top is 200 and the card is 0
    // high.
    const auto scopeBottom = juce::jmin (h, scopeHeight);
    const auto top = scopeBottom + juce::jmin (scopeGap, h - scopeBottom);
    return { 0, top, getWidth(), h - top };
}

void VoiceFilterPanel::paint (juce::Graphics& g)
{
    const auto frame = frameBounds();
    panelFrame::paintFrame (g, frame);

    auto header = panelFrame::contentArea (frame);
    // Clamped so a very short card gets a shorter header instead of one that overflows the
    // content.
    header = header.removeFromTop (juce::jmin (headerHeight, header.getHeight()));
    panelFrame::paintTitle (g, 2, "FILTER", header.removeFromLeft (titleWidth));
    panelFrame::paintTitle (g, 6, "24 dB LP", header, juce::Justification::centredRight);
}

void VoiceFilterPanel::resized()
{
    scope->setBounds (0, 0, getWidth(), juce::jmin (getHeight(), scopeHeight));

    auto content = panelFrame::contentArea (frameBounds());
    const auto contentWidth = content.getWidth();

    auto cellRow = content.removeFromTop (juce::jmin (headerHeight, content.getHeight()));
    cellRow.removeFromLeft (titleWidth);
    cellRow.removeFromRight (cellRowRightMargin);

    choiceCells::layOutTextCells (modelCells, cellRow, cellGap, cellHeight);

    // Four pixels below the cell row; the chip line is then cut from the bottom with 8 pixels
    // above it, and the strip takes what is left.
    content.removeFromTop (4);
    auto chipLine = content.removeFromBottom (chipHeight);
    content.removeFromBottom (8);
    responseStrip->setBounds (content);

    const auto chips = chipRow();

    for (size_t k = 0; k < chips.size(); ++k)
    {
        if (k > 0)
            chipLine.removeFromLeft (chipGap);

        // Below 538 pixels the chips share the width equally after the seven 4 pixel gaps: content
        // 500 gives (500 - 28) / 8 = 59 each, and jmax keeps a width under 28 from going negative.
        const auto width = contentWidth >= chipRowWidth ? chipWidths[k] : juce::jmax (0, (contentWidth - 28) / 8);
        chips[k]->setBounds (chipLine.removeFromLeft (width));
    }
}
} // namespace vantles::ui::widgets
