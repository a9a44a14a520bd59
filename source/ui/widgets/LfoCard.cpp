/*
 * Builds the LFO panel: an "lfo1" source chip, a scrolling preview strip and five value chips, all
 * bound to the parameter state passed to the constructor. The card paints only its titled frame,
 * and resized stacks the children below the title row, with rate and depth sharing one row and
 * shape, sync and tempo the next.
 */
#include "ui/widgets/LfoCard.h"

#include "ui/Palette.h"
#include "ui/widgets/PanelFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int rowGap = 4;
    constexpr int sourceHeight = 44;
    constexpr int previewHeight = 72;
    constexpr int chipHeight = 20;
} // namespace

LfoCard::LfoCard (juce::AudioProcessorValueTreeState& state)
{
    sourceChip = std::make_unique<SourceChip> ("lfo1", "LFO 1");
    sourceChip->setState (&state);
    preview = std::make_unique<LfoPreviewStrip> (state);
    preview->setBackdrop (palette::card); // the card's own fill
    rateChip = std::make_unique<ValueChip> (state, "lfo1Rate", "RATE");
    depthChip = std::make_unique<ValueChip> (state, "lfo1Depth", "DEPTH");
    shapeChip = std::make_unique<ValueChip> (state, "lfo1Shape", "SHAPE");
    syncChip = std::make_unique<ValueChip> (state, "lfo1Sync", "SYNC");
    bpmChip = std::make_unique<ValueChip> (state, "lfoSyncBpm", "BPM");

    // Every child is created above before this loop adds it, so none of these pointers is null.
    for (auto* child :
         std::initializer_list<juce::Component*> { sourceChip.get(), preview.get(), rateChip.get(), depthChip.get(),
                                                   shapeChip.get(), syncChip.get(), bpmChip.get() })
        addAndMakeVisible (*child);
}

LfoCard::~LfoCard() = default;

void LfoCard::paint (juce::Graphics& g)
{
    panelFrame::paintFrameWithTitleRow (g, getLocalBounds(), 2, "LFO 1");
}

void LfoCard::resized()
{
    auto content = panelFrame::contentArea (getLocalBounds());
    const auto w = content.getWidth();

    content.removeFromTop (panelFrame::titleRowHeight);
    content.removeFromTop (rowGap);
    sourceChip->setBounds (content.removeFromTop (sourceHeight));
    content.removeFromTop (rowGap);
    preview->setBounds (content.removeFromTop (previewHeight));

    content.removeFromTop (rowGap);
    auto rateRow = content.removeFromTop (chipHeight);
    // The 4 subtracted is the one rowGap between the two chips, so with w = 200 rate gets 98 px
    // and depth the remaining 98. jmax keeps the width at 0 when the card is narrower than the
    // gap.
    rateChip->setBounds (rateRow.removeFromLeft (juce::jmax (0, (w - 4) / 2)));
    rateRow.removeFromLeft (rowGap);
    depthChip->setBounds (rateRow);

    content.removeFromTop (rowGap);
    auto shapeRow = content.removeFromTop (chipHeight);
    // Two gaps of 4 leave three equal thirds. With w = 205, third = 65 and bpm takes the rest, 205
    // - 65 - 4 - 65 - 4 = 67, so rounding leftovers land in the last chip.
    const auto third = juce::jmax (0, (w - 8) / 3);
    shapeChip->setBounds (shapeRow.removeFromLeft (third));
    shapeRow.removeFromLeft (rowGap);
    syncChip->setBounds (shapeRow.removeFromLeft (third));
    shapeRow.removeFromLeft (rowGap);
    bpmChip->setBounds (shapeRow);
}
} // namespace vantles::ui::widgets
