#pragma once

#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWidget.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace vantles::ui::widgets
{
/** The shape of an ADSR envelope drawn from its four parameters, polled every 50 ms. Below 52 pixels it is a bare
    line; from 125 pixels it draws the line above four captioned knobs that edit the envelope; in between only the
    knobs show. */
class AdsrRow : public juce::Component, public juce::Timer
{
public:
    /** Any parameter may be null: it then reads as 0 and its knob edits nothing. */
    AdsrRow (juce::RangedAudioParameter* attack, juce::RangedAudioParameter* decay, juce::RangedAudioParameter* sustain,
             juce::RangedAudioParameter* release);
    ~AdsrRow() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Reads the four values and repaints the curve's band when one of them moved. */
    void timerCallback() override;

    /** The envelope line at the current size; empty at heights that show no line. */
    juce::Path envelopePath() const;

    /** The band a moved value repaints: the whole row in the compact strip, otherwise its top 40 pixels. */
    juce::Rectangle<int> curveBand() const;

    /** The knob for attack (0), decay, sustain or release (3). */
    KnobWidget& getKnob (int index) { return *knobs[(size_t) index]; }

    static constexpr int compactHeightLimit = 52;
    static constexpr int curveAboveKnobsHeight = 125;

private:
    /** The line's height where it is drawn above the knobs. */
    int curveHeightAboveKnobs() const;

    juce::RangedAudioParameter* attackParam = nullptr;
    juce::RangedAudioParameter* decayParam = nullptr;
    juce::RangedAudioParameter* sustainParam = nullptr;
    juce::RangedAudioParameter* releaseParam = nullptr;
    std::array<std::unique_ptr<KnobWidget>, 4> knobs;
    std::array<std::unique_ptr<SliderAttachment>, 4> attachments;
    std::array<float, 4> lastValues { -1.0f, -1.0f, -1.0f, -1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdsrRow)
};
} // namespace vantles::ui::widgets
