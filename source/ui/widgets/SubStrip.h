#pragma once

#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/ValueChip.h"

#include <memory>

namespace vantles::ui::widgets
{
/** The sub oscillator's strip: its titles, a level knob and the level's value chip. */
class SubStrip : public juce::Component
{
public:
    explicit SubStrip (juce::AudioProcessorValueTreeState& state);
    ~SubStrip() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<KnobWidget> levelKnob;
    std::unique_ptr<ValueChip> levelChip;

private:
    std::unique_ptr<SliderAttachment> levelAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubStrip)
};
} // namespace vantles::ui::widgets
