/*
 * Lays out four MIDI modulation source chips, two per row below a titled frame, each bound to the
 * parameter state given to the constructor.
 */
#include "ui/widgets/MidiSourceGrid.h"

#include "ui/widgets/PanelFrame.h"

namespace vantles::ui::widgets
{
namespace
{
    constexpr int rowGap = 4;
    constexpr int chipHeight = 44;
} // namespace

MidiSourceGrid::MidiSourceGrid (juce::AudioProcessorValueTreeState& state)
{
    // The order here is the order of sourceChips: chip k gets entry k, so this array must hold as
    // many entries as sourceChips.
    const std::pair<const char*, const char*> sources[] = {
        { "velocity", "VEL" }, { "key", "KEY" }, { "modwheel", "MOD W" }, { "aftertouch", "A.T." }
    };

    for (size_t k = 0; k < sourceChips.size(); ++k)
    {
        auto& chip = sourceChips[k];
        chip = std::make_unique<SourceChip> (sources[k].first, sources[k].second);
        chip->setState (&state);
        addAndMakeVisible (*chip);
    }
}

MidiSourceGrid::~MidiSourceGrid() = default;

void MidiSourceGrid::paint (juce::Graphics& g)
{
    panelFrame::paintFrameWithTitleRow (g, getLocalBounds(), 6, "MIDI");
}

void MidiSourceGrid::resized()
{
    auto content = panelFrame::contentArea (getLocalBounds());
    const auto leftWidth = juce::jmax (0, (content.getWidth() - 4) / 2);

    content.removeFromTop (panelFrame::titleRowHeight);

    for (size_t row = 0; row < 2; ++row)
    {
        content.removeFromTop (rowGap);
        auto line = content.removeFromTop (chipHeight);
        // Even indices fill the left column and odd indices the right. The right chip takes what
        // is left after leftWidth and the 4 px gap.
        sourceChips[row * 2]->setBounds (line.removeFromLeft (leftWidth));
        line.removeFromLeft (rowGap);
        sourceChips[row * 2 + 1]->setBounds (line);
    }
}
} // namespace vantles::ui::widgets
