/*
 * Presents the two DCW envelopes, "dcw1Env" and "dcw2Env", as draggable source chips inside a
 * titled frame. Each chip is given the parameter state, and resized stacks the two chips below the
 * title row.
 */
#include "ui/widgets/EnvelopeSourceList.h"

#include "ui/widgets/PanelFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int rowGap = 4;
    constexpr int chipHeight = 44;
} // namespace

EnvelopeSourceList::EnvelopeSourceList (juce::AudioProcessorValueTreeState& state)
{
    dcw1Chip = std::make_unique<SourceChip> ("dcw1Env", "DCW 1 ENV");
    dcw2Chip = std::make_unique<SourceChip> ("dcw2Env", "DCW 2 ENV");

    // Both chips get the same state pointer and are shown; the state must outlive this component.
    for (auto* chip : { dcw1Chip.get(), dcw2Chip.get() })
    {
        chip->setState (&state);
        addAndMakeVisible (*chip);
    }
}

EnvelopeSourceList::~EnvelopeSourceList() = default;

void EnvelopeSourceList::paint (juce::Graphics& g)
{
    panelFrame::paintFrameWithTitleRow (g, getLocalBounds(), 6, "ENVELOPES");
}

void EnvelopeSourceList::resized()
{
    auto content = panelFrame::contentArea (getLocalBounds());

    content.removeFromTop (panelFrame::titleRowHeight);
    content.removeFromTop (rowGap);
    // Chips keep a fixed 44-pixel height with a 4-pixel gap above each; extra height stays empty
    // below the second chip.
    dcw1Chip->setBounds (content.removeFromTop (chipHeight));
    content.removeFromTop (rowGap);
    dcw2Chip->setBounds (content.removeFromTop (chipHeight));
}
} // namespace vantles::ui::widgets
