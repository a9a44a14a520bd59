#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/ParameterAttachments.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/WaveCell.h"

#include <array>
#include <functional>
#include <memory>

namespace vantles::ui::widgets
{
/** One oscillator's card: the waveform cells, the DCW envelope with its four value chips, and the DCW depth, level
    and drift knobs with their value chips. The knobs take modulation sources. */
class OscCard : public juce::Component
{
public:
    /** The card of oscillator 1 or 2. */
    OscCard (VantlesAudioProcessor& processor, int oscIndex);
    ~OscCard() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Selects waveform 0 ("saw") to 7 ("restrapezoid"). */
    void selectWave (int index);
    /** Lights the cell of the current waveform; none for "pwm", which has no cell. */
    void refreshWaveCells();

    /** Cells for the waveforms "saw" to "restrapezoid". */
    static constexpr int numWaveCells = 8;

    std::array<std::unique_ptr<WaveCell>, numWaveCells> waveCells;
    std::unique_ptr<AdsrRow> dcwEnvelope;
    std::unique_ptr<ValueChip> dcwAttackChip;
    std::unique_ptr<ValueChip> dcwDecayChip;
    std::unique_ptr<ValueChip> dcwSustainChip;
    std::unique_ptr<ValueChip> dcwReleaseChip;
    std::unique_ptr<KnobWidget> dcwKnob;
    std::unique_ptr<KnobWidget> levelKnob;
    std::unique_ptr<KnobWidget> driftKnob;
    std::unique_ptr<ValueChip> dcwChip;
    std::unique_ptr<ValueChip> levelChip;
    std::unique_ptr<ValueChip> driftChip;

    /** Called with a knob's modulation destination by its "Reveal in matrix". */
    std::function<void (int)> revealHook;

private:
    juce::AudioProcessorValueTreeState& apvts;
    int oscIndex;
    juce::String prefix;
    int radioGroupId;
    std::unique_ptr<ParameterWatch> waveWatch; // the cells follow the waveform from any thread
    std::unique_ptr<SliderAttachment> dcwAttachment;
    std::unique_ptr<SliderAttachment> levelAttachment;
    std::unique_ptr<SliderAttachment> driftAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscCard)
};
} // namespace vantles::ui::widgets
