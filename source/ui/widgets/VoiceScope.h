#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/ScopeSpectrum.h"
#include "ui/widgets/WellFrameImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace vantles::ui::widgets
{
/** Oscilloscope of the synthesizer's mono output with its spectrum behind the trace. While a note sounds it shows
    what the audio thread produced; when the voice is silent it shows one cycle of oscillator 1, oscillator 2 or their
    mix, drawn with the engine's own waveform function. */
class VoiceScope : public juce::Component, public juce::Timer
{
public:
    static constexpr int numSamples = ScopeSpectrum::size;

    explicit VoiceScope (VantlesAudioProcessor& processorToShow);
    ~VoiceScope() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;

    /** Drains the processor's scope buffer or rebuilds the preview, then updates trigger, gain and spectrum. */
    void timerCallback() override;

    /** The flat colour the owner shows behind the scope's rounded corners: the scope then paints them itself, is
        opaque, and copies its frame from an image instead of painting it on every tick. */
    void setBackdrop (juce::Colour colour);

    /** True while the preview is shown, false while live samples are. */
    bool isPreviewMode() const noexcept { return previewMode; }
    /** 0 oscillator 1, 1 oscillator 2, 2 their mix. */
    int getPreviewSource() const noexcept { return previewSource; }
    /** First sample of the preview's trace. */
    int getTriggerOffset() const noexcept { return triggerOffset; }
    float getDisplayGain() const noexcept { return displayGain; }
    const std::array<float, numSamples>& getSamples() const noexcept { return samples; }
    const ScopeSpectrum& getSpectrum() const noexcept { return spectrum; }

private:
    /** Reads the newest samples; returns true when the samples shown or the display mode changed. */
    bool pullLiveSamples();
    /** Computes two cycles of the selected source into the samples; returns true when any sample changed. */
    bool buildPreview();
    /** Live samples were written: the preview must be built again, and the spectrum follow. */
    void samplesReplacedByLive() noexcept;
    /** Finds the preview's trigger point or follows the live peak; returns true when the display gain moved. */
    bool updateTriggerAndGain();
    float selectorLeft() const noexcept;

    void paintSpectrum (juce::Graphics& g, float plotWidth, float plotHeight) const;
    void paintTrace (juce::Graphics& g, float plotWidth, float plotHeight) const;
    void paintLiveBadge (juce::Graphics& g) const;
    void paintSelector (juce::Graphics& g) const;

    VantlesAudioProcessor& processor;
    ScopeSpectrum spectrum;
    std::array<float, numSamples> samples {};
    std::array<float, numSamples> incoming {};
    int silentTicks = 0;
    bool previewMode = true;
    bool showing = false;
    int previewSource = 2;
    int triggerOffset = 0;
    float displayGain = 1.0f;
    float smoothedPeak = 0.0f;

    /** What the preview is computed from. */
    struct PreviewInputs
    {
        int wave1, wave2;
        float depth1, depth2, level1, level2, offset;
        int source;

        bool operator== (const PreviewInputs& other) const noexcept
        {
            return wave1 == other.wave1 && wave2 == other.wave2 && depth1 == other.depth1 && depth2 == other.depth2
                   && level1 == other.level1 && level2 == other.level2 && offset == other.offset
                   && source == other.source;
        }
    };

    // Idle, the preview is asked for 30 times a second and the spectrum analysed as often; the same inputs give
    // the same result, so neither is computed again until something changed.
    std::optional<PreviewInputs> previewBuiltFrom;
    bool samplesChangedSinceAnalysis = true;
    WellFrameImage frame { 4.0f };

    std::atomic<float>* osc1Wave = nullptr;
    std::atomic<float>* osc2Wave = nullptr;
    std::atomic<float>* osc1DcwDepth = nullptr;
    std::atomic<float>* osc2DcwDepth = nullptr;
    std::atomic<float>* osc1Level = nullptr;
    std::atomic<float>* osc2Level = nullptr;
    std::atomic<float>* osc2PhaseOffset = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceScope)
};
} // namespace vantles::ui::widgets
