#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/SegCell.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/VoiceScope.h"

#include <array>
#include <memory>

namespace vantles::ui::widgets
{
/** The filter panel: the scope on top, and below it a card with the filter model cells, the filter response strip
    and a row of value chips for every filter parameter. */
class VoiceFilterPanel : public juce::Component
{
public:
    VoiceFilterPanel (juce::AudioProcessorValueTreeState& state, VantlesAudioProcessor& processor);
    ~VoiceFilterPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Selects filter model 0 (ladder), 1 (acid), 2 (svf) or 3 (phase). */
    void selectModel (int index);
    /** Lights the cell of the current model. */
    void refreshModelCells();

    /** The card below the scope: the panel's frame. */
    juce::Rectangle<int> frameBounds() const;

    /** Height the scope takes at most, and the gap below it. */
    static constexpr int scopeHeight = 256;
    static constexpr int scopeGap = 8;

    std::unique_ptr<VoiceScope> scope;
    std::unique_ptr<FilterResponseStrip> responseStrip;
    std::array<std::unique_ptr<SegCell>, 4> modelCells;
    std::unique_ptr<ValueChip> enabledChip;
    std::unique_ptr<ValueChip> cutoffChip;
    std::unique_ptr<ValueChip> resonanceChip;
    std::unique_ptr<ValueChip> envAmountChip;
    std::unique_ptr<ValueChip> attackChip;
    std::unique_ptr<ValueChip> decayChip;
    std::unique_ptr<ValueChip> sustainChip;
    std::unique_ptr<ValueChip> releaseChip;

private:
    /** The eight chips in the order of the chip row. */
    std::array<ValueChip*, 8> chipRow() const noexcept;

    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<ParameterWatch> modelWatch; // the cells follow "filterModel" from any thread
    int radioGroupId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceFilterPanel)
};
} // namespace vantles::ui::widgets
