#pragma once

#include "ui/widgets/SourceChip.h"

#include <array>
#include <memory>

namespace vantles::ui::widgets
{
/** Velocity, key, mod wheel and aftertouch as draggable modulation sources, two by two. */
class MidiSourceGrid : public juce::Component
{
public:
    explicit MidiSourceGrid (juce::AudioProcessorValueTreeState& state);
    ~MidiSourceGrid() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** "velocity", "key", "modwheel" and "aftertouch", in reading order. */
    std::array<std::unique_ptr<SourceChip>, 4> sourceChips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiSourceGrid)
};
} // namespace vantles::ui::widgets
