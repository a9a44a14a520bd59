#pragma once

#include "ui/widgets/SourceChip.h"

#include <memory>

namespace vantles::ui::widgets
{
/** The DCW envelopes of both oscillators as draggable modulation sources. */
class EnvelopeSourceList : public juce::Component
{
public:
    explicit EnvelopeSourceList (juce::AudioProcessorValueTreeState& state);
    ~EnvelopeSourceList() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<SourceChip> dcw1Chip;
    std::unique_ptr<SourceChip> dcw2Chip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeSourceList)
};
} // namespace vantles::ui::widgets
