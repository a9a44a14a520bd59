/*
 * Builds one oscillator's controls from the parameters named "osc" plus the oscillator number, and
 * lays them out. The waveform cells write the waveform choice, and a watch on that parameter
 * lights the matching cell. The DCW envelope row and its four chips show the DCW attack, decay,
 * sustain and release. The DCW depth, level and drift knobs are bound with slider attachments and
 * wired to the modulation matrix; their "Reveal in matrix" calls reach revealHook. resized stacks
 * the title row, wave row, envelope, chip row and knob columns from top to bottom.
 */
#include "ui/widgets/OscCard.h"

#include "ui/widgets/ChoiceCells.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationDestinations.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PanelKnob.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int rowGap = 4;
    constexpr int waveRowHeight = 28;
    constexpr int envelopeHeight = 28;
    constexpr int chipHeight = 20;
    constexpr int knobAreaHeight = 76;
    constexpr int columnGap = 8;
} // namespace

// The prefix turns index 2 into "osc2", giving "osc2Wave", "osc2DcwAttack" and so on. Drift uses
// the unprefixed "oscDrift", so both cards bind the same parameter.
OscCard::OscCard (VantlesAudioProcessor& processor, int index)
    : apvts (processor.apvts)
    , oscIndex (index)
    , prefix ("osc" + juce::String (index))
    , radioGroupId (choiceCells::nextRadioGroupId<OscCard>())
{
    // Makes one WaveCell per waveform index in a shared radio group. A click on a cell selects its
    // waveform.
    choiceCells::build (
        *this, waveCells, radioGroupId, [] (int wave) { return std::make_unique<WaveCell> (wave); },
        [this] (int wave) { selectWave (wave); });

    dcwEnvelope = std::make_unique<AdsrRow> (
        apvts.getParameter (prefix + "DcwAttack"), apvts.getParameter (prefix + "DcwDecay"),
        apvts.getParameter (prefix + "DcwSustain"), apvts.getParameter (prefix + "DcwRelease"));
    addAndMakeVisible (*dcwEnvelope);

    dcwAttackChip = std::make_unique<ValueChip> (apvts, prefix + "DcwAttack", "A");
    dcwDecayChip = std::make_unique<ValueChip> (apvts, prefix + "DcwDecay", "D");
    dcwSustainChip = std::make_unique<ValueChip> (apvts, prefix + "DcwSustain", "S");
    dcwReleaseChip = std::make_unique<ValueChip> (apvts, prefix + "DcwRelease", "R");

    dcwKnob = panelKnob::make (0, false, "DCW");
    // Of the three knobs, only the DCW knob is given the default value formatter.
    dcwKnob->setValueFormatter (KnobWidget::defaultValueText);
    levelKnob = panelKnob::make (2, false, "LEVEL");
    driftKnob = panelKnob::make (0, true, "DRIFT");

    dcwChip = std::make_unique<ValueChip> (apvts, prefix + "DcwDepth", "DCW");
    levelChip = std::make_unique<ValueChip> (apvts, prefix + "Level", "LVL");
    driftChip = std::make_unique<ValueChip> (apvts, "oscDrift", "DRIFT");

    for (auto* child : std::initializer_list<juce::Component*> {
             dcwAttackChip.get(), dcwDecayChip.get(), dcwSustainChip.get(), dcwReleaseChip.get(), dcwKnob.get(),
             levelKnob.get(), driftKnob.get(), dcwChip.get(), levelChip.get(), driftChip.get() })
        addAndMakeVisible (*child);

    // Each knob is paired with its parameter identifier. The identifier also looks up the knob's
    // modulation destination.
    const std::pair<KnobWidget*, juce::String> knobs[] = { { dcwKnob.get(), prefix + "DcwDepth" },
                                                           { levelKnob.get(), prefix + "Level" },
                                                           { driftKnob.get(), "oscDrift" } };

    for (const auto& [knob, paramId] : knobs)
        matrix::wireKnob (*knob, processor, paramId, destinationIndexForParameter (paramId),
                          [this] (int destination) { juce::NullCheckedInvocation::invoke (revealHook, destination); });

    dcwAttachment = panelKnob::attach (apvts, prefix + "DcwDepth", *dcwKnob);
    levelAttachment = panelKnob::attach (apvts, prefix + "Level", *levelKnob);
    driftAttachment = panelKnob::attach (apvts, "oscDrift", *driftKnob);

    if (auto* wave = apvts.getParameter (prefix + "Wave"))
        waveWatch = std::make_unique<ParameterWatch> (*wave, [this] { refreshWaveCells(); });

    refreshWaveCells();
}

OscCard::~OscCard() = default;

void OscCard::selectWave (int index)
{
    choiceCells::select (apvts, prefix + "Wave", index);
}

void OscCard::refreshWaveCells()
{
    choiceCells::refresh (waveCells, choiceCells::currentIndex (apvts, prefix + "Wave"));
}

void OscCard::paint (juce::Graphics& g)
{
    panelFrame::paintFrameWithTitleRow (g, getLocalBounds(), 2, "OSC " + juce::String (oscIndex));
}

void OscCard::resized()
{
    auto content = panelFrame::contentArea (getLocalBounds());
    const auto w = content.getWidth();

    content.removeFromTop (panelFrame::titleRowHeight);
    content.removeFromTop (rowGap);

    auto waveRow = content.removeFromTop (waveRowHeight);
    // Seven 4-pixel gaps between eight cells account for the 28. A 228-pixel width gives cells 25
    // pixels wide; jmax keeps a narrow card from producing negative widths.
    const auto cellWidth = juce::jmax (0, (w - 28) / numWaveCells);

    for (size_t k = 0; k < waveCells.size(); ++k)
    {
        if (k > 0)
            waveRow.removeFromLeft (4);

        waveCells[k]->setBounds (waveRow.removeFromLeft (cellWidth));
    }

    content.removeFromTop (rowGap);
    dcwEnvelope->setBounds (content.removeFromTop (envelopeHeight));

    content.removeFromTop (rowGap);
    auto chipRow = content.removeFromTop (chipHeight);
    // Three 4-pixel gaps between four chips. At w = 228 each chip is 54 pixels, and the release
    // chip takes the remaining 54.
    const auto chipWidth = juce::jmax (0, (w - 12) / 4);

    for (auto* chip : { dcwAttackChip.get(), dcwDecayChip.get(), dcwSustainChip.get() })
    {
        chip->setBounds (chipRow.removeFromLeft (chipWidth));
        chipRow.removeFromLeft (4);
    }

    dcwReleaseChip->setBounds (chipRow);

    content.removeFromTop (rowGap);
    // The knob area is cut to whatever height is left, so a short card shrinks the knobs instead
    // of overflowing.
    auto knobArea = content.removeFromTop (juce::jmin (knobAreaHeight, content.getHeight()));
    // Two 8-pixel gaps between three columns. The last column takes the remainder, which absorbs
    // any rounding.
    const auto columnWidth = juce::jmax (0, (w - 16) / 3);

    const std::pair<KnobWidget*, ValueChip*> columns[] = { { dcwKnob.get(), dcwChip.get() },
                                                           { levelKnob.get(), levelChip.get() },
                                                           { driftKnob.get(), driftChip.get() } };

    for (size_t k = 0; k < std::size (columns); ++k)
    {
        if (k > 0)
            knobArea.removeFromLeft (columnGap);

        auto column = k + 1 < std::size (columns) ? knobArea.removeFromLeft (columnWidth) : knobArea;
        const auto [knob, chip] = columns[k];
        chip->setBounds (column.removeFromBottom (chipHeight));
        column.removeFromBottom (4);

        // 24 is the chip's 20 pixels plus the 4-pixel gap below the knob. A 76-pixel area and a
        // 68-pixel column give a 52-pixel knob. knobArea only loses width in this loop, so its
        // height stays the same for every column.
        const auto side = juce::jmax (0, juce::jmin (knobArea.getHeight() - 24, column.getWidth()));
        knob->setBounds (panelFrame::centredIn (column, side, side));
    }
}
} // namespace vantles::ui::widgets
