/*
 * Polls the processor's scope buffer on a 33 ms timer and decides each tick whether the trace
 * shows live output or a computed preview. pullLiveSamples copies the audio thread's samples while
 * a note sounds loudly enough; after three silent ticks, and only while the component is showing,
 * buildPreview computes the selected source from the oscillator parameters instead.
 * updateTriggerAndGain then picks the preview's start point or eases the live gain, and the
 * spectrum is analysed only when the samples changed or it has not settled. previewBuiltFrom and
 * samplesChangedSinceAnalysis are the caches that let idle ticks skip both computations and the
 * repaint.
 */
#include "ui/widgets/VoiceScope.h"

#include "engine/PdWaveform.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantles::ui::widgets
{
namespace
{
    constexpr int tickIntervalMs = 33;
    // At 33 ms a tick, the preview takes over about 100 ms after the output goes quiet.
    constexpr int silentTicksBeforePreview = 3;
    constexpr float livePeakThreshold = 0.0001f;
    constexpr int numPreviewPoints = 512;
    constexpr float selectorWidth = 144.0f;
    constexpr float segmentWidth = 48.0f;
    constexpr fonts::Style captionStyle = 6;

    const char* const sourceLabels[] = { "OSC 1", "OSC 2", "MIX" };

    float readRaw (const std::atomic<float>* value) noexcept
    {
        // A parameter that was not found reads as 0: wave 0, depth 0, and a level of 0 dB, that is
        // gain 1.
        return value != nullptr ? value->load() : 0.0f;
    }

    int waveIndex (const std::atomic<float>* value) noexcept
    {
        // Rounds to the nearest wave and clamps to 0..8, the range used to index the normalisation
        // gains.
        return juce::jlimit (0, 8, juce::roundToInt (readRaw (value)));
    }

    float levelGain (const std::atomic<float>* decibels) noexcept
    {
        const auto dB = readRaw (decibels);
        // Decibels to linear gain: -6 dB gives 10^-0.3, about 0.5; -60 dB and below count as
        // silence.
        return dB > -60.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
    }

    float fractionalPart (float x) noexcept
    {
        // Stays in [0, 1) for negative inputs too: -0.25 gives 0.75, so a negative phase offset
        // still wraps.
        return x - std::floor (x);
    }

    float peakOf (const float* data, int count) noexcept
    {
        auto peak = 0.0f;

        for (auto i = 0; i < count; ++i)
            peak = std::max (peak, std::abs (data[i]));

        return peak;
    }
} // namespace

VoiceScope::VoiceScope (VantlesAudioProcessor& processorToShow)
    : processor (processorToShow)
{
    auto& state = processor.apvts;
    osc1Wave = state.getRawParameterValue ("osc1Wave");
    osc2Wave = state.getRawParameterValue ("osc2Wave");
    osc1DcwDepth = state.getRawParameterValue ("osc1DcwDepth");
    osc2DcwDepth = state.getRawParameterValue ("osc2DcwDepth");
    osc1Level = state.getRawParameterValue ("osc1Level");
    osc2Level = state.getRawParameterValue ("osc2Level");
    osc2PhaseOffset = state.getRawParameterValue ("osc2PhaseOffset");

    setSize (580, 256);
    startTimer (tickIntervalMs);
}

VoiceScope::~VoiceScope()
{
    stopTimer();
}

float VoiceScope::selectorLeft() const noexcept
{
    const auto plotWidth = std::max (getWidth() - 16, 0);
    // Right-aligns the selector 4 pixels inside the 8 pixel plot margin: at width 580 the plot is
    // 564 wide and the selector spans x 424 to 568.
    return (float) plotWidth + 8.0f - selectorWidth - 4.0f;
}

void VoiceScope::mouseDown (const juce::MouseEvent& event)
{
    const auto x0 = selectorLeft();
    const auto position = event.position;

    if (position.x < x0 || position.x >= x0 + selectorWidth || position.y < 12.0f || position.y >= 32.0f)
        return;

    // Each 48 pixel segment is one source: x 480 at width 580 gives (480 - 424) / 48 = 1,
    // oscillator 2.
    previewSource = juce::jlimit (0, 2, (int) ((position.x - x0) / segmentWidth));

    // While a note is held only the source changes; the live trace stays until the timer builds
    // the preview after the voice falls silent.
    if (processor.currentNote.load() < 0)
    {
        buildPreview();
        previewMode = true;
        // Trigger at once, so the new preview does not first appear from sample 0 until the next tick.
        updateTriggerAndGain();
    }

    repaint();
}

void VoiceScope::visibilityChanged()
{
    // Kept current by both handlers; pullLiveSamples skips building the preview while the scope is
    // not showing.
    showing = isShowing();
}

void VoiceScope::parentHierarchyChanged()
{
    showing = isShowing();
}

void VoiceScope::setBackdrop (juce::Colour colour)
{
    frame.setBackdrop (colour);
    setOpaque (true);
    repaint();
}

void VoiceScope::timerCallback()
{
    // Every step runs each tick; the scope repaints only when something it draws has moved. A preview rebuilt on a
    // silent tick starts its trigger search from 0 again, so the offset is compared with the one last drawn.
    const auto drawnOffset = triggerOffset;
    const auto samplesChanged = pullLiveSamples();
    const auto gainChanged = updateTriggerAndGain();
    // The same samples into a settled spectrum would leave every magnitude as it is.
    auto spectrumChanged = false;

    if (samplesChangedSinceAnalysis || ! spectrum.isSettled())
    {
        spectrumChanged = spectrum.analyse (samples.data());
        samplesChangedSinceAnalysis = false;
    }

    if (samplesChanged || gainChanged || triggerOffset != drawnOffset || spectrumChanged)
        repaint();
}

bool VoiceScope::pullLiveSamples()
{
    const auto note = processor.currentNote.load();
    const auto numRead = processor.readScope (incoming.data());
    const auto peak = peakOf (incoming.data(), numRead);

    // Live only when a note is held, samples were read, and their peak is above 0.0001, that is
    // -80 dB.
    if (note >= 0 && numRead > 0 && peak > livePeakThreshold)
    {
        silentTicks = 0;
        previewMode = false;
        // Samples past numRead are zeroed so older data does not trail the new block.
        std::copy_n (incoming.begin(), numRead, samples.begin());
        std::fill (samples.begin() + numRead, samples.end(), 0.0f);
        samplesReplacedByLive();
        return true;
    }

    // Saturates instead of overflowing during a long silence.
    if (silentTicks < std::numeric_limits<int>::max())
        ++silentTicks;

    if (showing && silentTicks >= silentTicksBeforePreview)
    {
        const auto wasLive = ! previewMode;
        previewMode = true;
        // A switch from live counts as a change even with identical samples, since the badge and
        // the selector's look change.
        return buildPreview() || wasLive;
    }

    // Live display keeps what a silent tick read (a note's release); a preview is not overwritten by it.
    if (! previewMode && numRead > 0)
    {
        std::copy_n (incoming.begin(), numRead, samples.begin());
        samplesReplacedByLive();
        return true;
    }

    return false;
}

void VoiceScope::samplesReplacedByLive() noexcept
{
    // Live data overwrote the preview buffer, so the cached inputs no longer describe it; clearing
    // them makes the next buildPreview recompute even with unchanged parameters.
    previewBuiltFrom.reset();
    samplesChangedSinceAnalysis = true;
}

bool VoiceScope::buildPreview()
{
    // Depths are clamped to 0..1, levels become linear gains, and the offset in degrees becomes a
    // fraction of a cycle: 90 gives 0.25.
    const PreviewInputs inputs { waveIndex (osc1Wave),
                                 waveIndex (osc2Wave),
                                 juce::jlimit (0.0f, 1.0f, readRaw (osc1DcwDepth)),
                                 juce::jlimit (0.0f, 1.0f, readRaw (osc2DcwDepth)),
                                 levelGain (osc1Level),
                                 levelGain (osc2Level),
                                 readRaw (osc2PhaseOffset) / 360.0f,
                                 previewSource };
    triggerOffset = 0;

    // The preview is a function of these alone: built from the same ones, it is the same.
    if (previewBuiltFrom == inputs)
        return false;

    previewBuiltFrom = inputs;
    const auto* gains = engine::waveNormalisationGains();
    const auto [wave1, wave2, depth1, depth2, level1, level2, offset, source] = inputs;
    auto changed = false;

    for (auto i = 0; i < numSamples; ++i)
    {
        // Two cycles across the buffer, so one whole cycle follows any trigger point in the first half.
        const auto phase = (float) i / 512.0f;
        // Each oscillator is scaled by its wave's normalisation gain and its linear level;
        // oscillator 2 reads its phase shifted by the offset, wrapped into one cycle.
        const auto s1 = engine::pdWaveform (wave1, fractionalPart (phase), depth1, 16.0f) * gains[wave1] * level1;
        const auto s2 =
            engine::pdWaveform (wave2, fractionalPart (phase + offset), depth2, 16.0f) * gains[wave2] * level2;
        // The mix is the average, so two full-level waves stay in the range of one.
        const auto value = source == 0 ? s1 : source == 1 ? s2 : (s1 + s2) * 0.5f;

        changed = changed || value != samples[(size_t) i];
        samples[(size_t) i] = value;
    }

    // Only sets the flag, never clears one left pending by live data.
    samplesChangedSinceAnalysis = samplesChangedSinceAnalysis || changed;
    return changed;
}

bool VoiceScope::updateTriggerAndGain()
{
    const auto previousGain = displayGain;
    const auto peak = peakOf (samples.data(), numSamples);
    triggerOffset = 0;

    if (previewMode)
    {
        // A preview whose peak is under about 0.0033 keeps offset 0 instead of triggering on near
        // silence.
        if (peak * 0.3f >= 0.001f)
        {
            auto armed = false;

            // Rising zero crossing with hysteresis: the search arms once a sample dips to -30 % of
            // the peak, then triggers at the next sample at or above 0; with no crossing the
            // offset stays 0.
            for (auto i = 1; i < numPreviewPoints; ++i)
            {
                const auto sample = samples[(size_t) i];

                if (! armed)
                {
                    armed = sample <= -0.3f * peak;
                }
                else if (sample >= 0.0f)
                {
                    triggerOffset = i;
                    break;
                }
            }
        }

        // The preview is drawn at unit gain, and smoothedPeak takes its peak so a following live
        // note eases from there.
        smoothedPeak = peak;
        displayGain = 1.0f;
    }
    else
    {
        // Rises fast, 35 % of the gap per tick, and falls slowly, 5 %.
        smoothedPeak += (peak - smoothedPeak) * (peak > smoothedPeak ? 0.35f : 0.05f);
        // Aims to bring the peak to 0.85 within a gain of 1 to 4: a smoothed peak of 0.5 gives
        // 1.7, 0.1 gives 8.5 clamped to 4, and near silence aims for 1.
        const auto target = smoothedPeak < 0.001f ? 1.0f : juce::jlimit (1.0f, 4.0f, 0.85f / smoothedPeak);
        // Moves 20 % of the way to the target each tick instead of jumping.
        displayGain += (target - displayGain) * 0.2f;
    }

    return displayGain != previousGain;
}

void VoiceScope::paint (juce::Graphics& g)
{
    frame.paint (g, getLocalBounds());

    const auto plotWidth = (float) std::max (getWidth() - 16, 0);
    const auto plotHeight = (float) std::max (getHeight() - 16, 0);

    if (plotWidth <= 0.0f || plotHeight <= 0.0f)
        return;

    paintSpectrum (g, plotWidth, plotHeight);
    paintTrace (g, plotWidth, plotHeight);

    if (! previewMode)
        paintLiveBadge (g);

    paintSelector (g);
}

void VoiceScope::paintSpectrum (juce::Graphics& g, float plotWidth, float plotHeight) const
{
    // One bar per 4 pixels, at most 96: a 564 pixel plot gives 96 bars of 5.875 pixels, each
    // filled at 85 % of its width.
    const auto numBars = std::min ((int) (plotWidth * 0.25f), 96);

    if (numBars <= 0)
        return;

    const auto barWidth = plotWidth / (float) numBars;
    g.setColour (palette::signal.withAlpha (previewMode ? 0.2f : 0.3f));

    for (auto i = 0; i < numBars; ++i)
    {
        const auto level =
            ScopeSpectrum::barLevel (spectrum.getMagnitude (ScopeSpectrum::barBin (i, numBars))) * plotHeight;
        g.fillRect (
            juce::Rectangle<float> (8.0f + (float) i * barWidth, plotHeight + 8.0f - level, barWidth * 0.85f, level));
    }
}

void VoiceScope::paintTrace (juce::Graphics& g, float plotWidth, float plotHeight) const
{
    const auto numPoints = previewMode ? numPreviewPoints : numSamples;
    // Live draws every sample from index 0; the preview draws 512 points starting at the trigger.
    const auto first = previewMode ? triggerOffset : 0;
    const auto lastIndex = (float) (numPoints - 1);
    const auto centre = plotHeight * 0.5f + 8.0f;
    juce::Path trace;

    for (auto i = 0; i < numPoints; ++i)
    {
        // Gain is applied before clipping to ±1, and a value of 1 reaches 45 % of the plot height
        // from the centre.
        const auto value = juce::jlimit (-1.0f, 1.0f, samples[(size_t) (first + i)] * displayGain);
        const juce::Point<float> point { 8.0f + (float) i / lastIndex * plotWidth,
                                         centre - plotHeight * 0.45f * value };

        if (i == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }

    g.setColour (previewMode ? palette::signal.withAlpha ((juce::uint8) 140) : palette::signal);
    g.strokePath (trace, juce::PathStrokeType (1.5f));
}

void VoiceScope::paintLiveBadge (juce::Graphics& g) const
{
    const auto x0 = selectorLeft();
    // Sits 8 pixels left of the selector, in the same row.
    const juce::Rectangle<float> badge { x0 - 46.0f, 12.0f, 38.0f, 20.0f };

    g.setColour (palette::hot.withAlpha ((juce::uint8) 46));
    g.fillRoundedRectangle (badge, 3.0f);
    g.setColour (palette::hot.withAlpha ((juce::uint8) 140));
    g.drawRoundedRectangle ({ x0 - 45.5f, 12.5f, 37.0f, 19.0f }, 3.0f, 1.0f);

    g.setFont (fonts::makeFont (fonts::spec (captionStyle)));
    g.setColour (palette::textBright.withAlpha ((juce::uint8) 204));
    g.drawText (fonts::styledText (captionStyle, "LIVE"), badge, juce::Justification::centred, true);
}

void VoiceScope::paintSelector (juce::Graphics& g) const
{
    const auto x0 = selectorLeft();
    // Dimmed in live mode, where the chosen source does not affect the trace.
    const auto opacity = previewMode ? 1.0f : 0.45f;

    g.setColour (palette::hairline.withAlpha (opacity * 0.72f));
    g.fillRoundedRectangle ({ x0, 12.0f, selectorWidth, 20.0f }, 3.0f);
    g.setColour (palette::textMuted.withAlpha (opacity));
    g.drawRoundedRectangle ({ x0 + 0.5f, 12.5f, selectorWidth - 1.0f, 19.0f }, 3.0f, 1.0f);

    g.setFont (fonts::makeFont (fonts::spec (captionStyle)));

    for (auto k = 0; k < 3; ++k)
    {
        const auto xk = x0 + segmentWidth * (float) k;

        if (k == previewSource)
        {
            g.setColour (palette::accentShade.withAlpha (opacity * 0.24f));
            g.fillRoundedRectangle ({ xk + 1.0f, 13.0f, 46.0f, 18.0f }, 2.0f);
        }

        if (k > 0)
        {
            g.setColour (palette::textMuted.withAlpha (opacity * 0.65f));
            // Dividers between segments, none before the first.
            g.fillRect (juce::roundToInt (xk), 15, 1, 14);
        }

        g.setColour ((k == previewSource ? palette::textBright : palette::text).withAlpha (opacity));
        g.drawText (fonts::styledText (captionStyle, sourceLabels[k]),
                    juce::Rectangle<float> { xk, 12.0f, segmentWidth, 20.0f }, juce::Justification::centred, true);
    }
}
} // namespace vantles::ui::widgets
