#pragma once

#include "ui/widgets/WellFrameImage.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::widgets
{
/** Two cycles of the LFO's shape scaled by its depth, scrolling at its rate (free in Hz, or from the fallback tempo
    and the division when synchronised). A horizontal drag edits the rate, a vertical one the depth. */
class LfoPreviewStrip : public juce::Component, public juce::Timer
{
public:
    explicit LfoPreviewStrip (juce::AudioProcessorValueTreeState& state);
    ~LfoPreviewStrip() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Advances the scroll by one tick of the rate and repaints. */
    void timerCallback() override;

    /** The engine's value of the shape x cycles in; "s&h" holds the values the engine draws after it is prepared,
        one per cycle, repeating every 16 cycles. */
    static float previewShape (int shape, float x);

    /** The flat colour the owner shows behind the strip's rounded corners: the strip then paints them itself, is
        opaque, and copies its frame from an image instead of painting it on every tick. */
    void setBackdrop (juce::Colour colour);

    /** Cycles per second the preview scrolls at, from the parameters alone (no host tempo). */
    float cyclesPerSecond() const;

    /** The 256-point wave at the current size, scroll position and parameter values; empty when there is no room. */
    juce::Path wavePath() const;

    /** Scroll position in cycles, within 0..16. */
    float getPhase() const noexcept { return phase; }

    static constexpr int numWavePoints = 256;
    static constexpr float ticksPerSecond = 30.0f;
    static constexpr float phaseWrap = 16.0f;
    static constexpr double pixelsForFullRate = 240.0;
    static constexpr double pixelsForFullDepth = 200.0;

private:
    void endDrag();
    float depth() const;

    juce::RangedAudioParameter* rateParam = nullptr;
    juce::RangedAudioParameter* depthParam = nullptr;
    juce::RangedAudioParameter* shapeParam = nullptr;
    juce::RangedAudioParameter* syncParam = nullptr;
    juce::RangedAudioParameter* bpmParam = nullptr;
    float phase = 0.0f;
    bool dragging = false;
    juce::Point<int> dragStart;
    float dragStartRate = 0.0f;
    float dragStartDepth = 0.0f;
    // A flat line stays flat however far it scrolls: no repaint while the depth stays 0.
    bool flatLineShown = false;
    WellFrameImage frame { 4.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPreviewStrip)
};
} // namespace vantles::ui::widgets
