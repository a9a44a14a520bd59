#pragma once

#include "ui/widgets/LfoPreviewStrip.h"
#include "ui/widgets/SourceChip.h"
#include "ui/widgets/ValueChip.h"

#include <memory>

namespace vantles::ui::widgets
{
/** The LFO card: the "lfo1" modulation source, the scrolling preview, and chips for rate, depth, shape, sync and
    the fallback tempo. */
class LfoCard : public juce::Component
{
public:
    explicit LfoCard (juce::AudioProcessorValueTreeState& state);
    ~LfoCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<SourceChip> sourceChip;
    std::unique_ptr<LfoPreviewStrip> preview;
    std::unique_ptr<ValueChip> rateChip;
    std::unique_ptr<ValueChip> depthChip;
    std::unique_ptr<ValueChip> shapeChip;
    std::unique_ptr<ValueChip> syncChip;
    std::unique_ptr<ValueChip> bpmChip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoCard)
};

} // namespace vantles::ui::widgets
