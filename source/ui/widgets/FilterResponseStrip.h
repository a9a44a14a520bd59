#pragma once

#include "ui/ParameterWatch.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantles::ui::widgets
{
/** The filter's approximate magnitude response on a logarithmic 20 Hz to 20 kHz grid, a second curve at the cutoff
    the filter envelope reaches, and the envelope's shape. Its handles edit the cutoff and resonance (one handle, both
    axes) and the filter envelope's attack, decay, sustain and release (vertical drags). */
class FilterResponseStrip : public juce::Component, public juce::Timer
{
public:
    explicit FilterResponseStrip (juce::AudioProcessorValueTreeState& state);
    ~FilterResponseStrip() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Refreshes the curves when a parameter moved, so edits made anywhere show within one tick. */
    void timerCallback() override;

    /** The attack peak, the end of the decay, the end of the sustain and the end of the release. */
    std::array<juce::Point<float>, 4> envelopeHandles() const;
    /** The cutoff/resonance handle: x at the cutoff, height by the resonance. */
    juce::Point<float> cutoffHandle() const;

    /** Gain of the display approximation at a frequency over the cutoff, for a resonance 0 to 1 and a model index. */
    static float responseMagnitude (float frequencyRatio, float resonance, int model) noexcept;

    /** True when the envelope moves the cutoff far enough to draw the second curve. */
    bool isEnvelopeCurveShown() const;

    const juce::Path& getResponseCurve() const noexcept { return responseCurve; }
    const juce::Path& getEnvelopeCurve() const noexcept { return envelopeCurve; }
    juce::Rectangle<int> getPlotArea() const noexcept { return plotArea; }
    /** 0 none, 1 cutoff/resonance, 2 attack, 3 decay, 4 sustain, 5 release. */
    int getDragMode() const noexcept { return dragMode; }

    float xForFrequency (float frequency) const noexcept;
    float frequencyForX (float x) const noexcept;
    float yForDecibels (float decibels) const noexcept;

private:
    static constexpr int numParameters = 8;

    void refreshCurves();
    void buildResponseCurve (juce::Path& path, float cutoff, float resonance, int model) const;
    bool isPlotEmpty() const noexcept { return plotArea.isEmpty(); }
    float plainValue (juce::RangedAudioParameter* parameter) const;
    /** The eight parameters in the order of `lastValues`; null where the state has none. */
    std::array<juce::RangedAudioParameter*, numParameters> shownParameters() const noexcept;

    /** The parameters a drag of the current mode writes: cutoff and resonance, or one envelope parameter. */
    std::array<juce::RangedAudioParameter*, 2> dragParameters() const noexcept;
    void endDrag();

    void paintGrid (juce::Graphics& g) const;
    void paintLabels (juce::Graphics& g) const;
    void paintEnvelopeShape (juce::Graphics& g) const;

    juce::AudioProcessorValueTreeState& apvts;
    juce::RangedAudioParameter* cutoffParam = nullptr;
    juce::RangedAudioParameter* resonanceParam = nullptr;
    juce::RangedAudioParameter* envAmountParam = nullptr;
    juce::RangedAudioParameter* modelParam = nullptr;
    juce::RangedAudioParameter* attackParam = nullptr;
    juce::RangedAudioParameter* decayParam = nullptr;
    juce::RangedAudioParameter* sustainParam = nullptr;
    juce::RangedAudioParameter* releaseParam = nullptr;
    juce::OwnedArray<ParameterWatch> watches;
    std::array<float, numParameters> lastValues;
    juce::Path responseCurve;
    juce::Path envelopeCurve;
    int dragMode = 0;
    int dragStartY = 0;
    float dragStartEnvelope = 0.0f;
    juce::Rectangle<int> plotArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponseStrip)
};
} // namespace vantles::ui::widgets
