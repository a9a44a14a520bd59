/*
 * Plots an approximate filter magnitude curve on a logarithmic 20 Hz to 20 kHz axis. It also draws
 * a second curve at the cutoff the filter envelope would reach, and the dashed envelope shape with
 * its four handles, all from up to eight filter parameters. refreshCurves is the single update
 * path, called by both the parameter watches and a 66 ms timer. It compares normalised values
 * against lastValues, rebuilds the paths only when one of the first four parameters moved or a
 * path is missing, and repaints whenever anything moved. resized sets plotArea and empties both
 * paths; mouseDown picks a drag mode and opens host gestures that endDrag closes.
 */
#include "ui/widgets/FilterResponseStrip.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/WellFrame.h"

#include <algorithm>
#include <cmath>

namespace vantles::ui::widgets
{
namespace
{
    // The timer backs up the watches; refreshCurves returns early when nothing moved, so a tick
    // costs only a read of eight values.
    constexpr int refreshIntervalMs = 66;
    constexpr int numCurvePoints = 96;
    constexpr int labelBandHeight = 12;
    constexpr float lowestFrequency = 20.0f;
    constexpr float highestFrequency = 20000.0f;
    // Smallest change in a normalised value that counts as movement.
    constexpr float changeThreshold = 0.00001f;
    // Grab radii in pixels; the cutoff handle is tested first, so a press within both radii takes
    // the cutoff.
    constexpr float cutoffGrabRadius = 8.0f;
    constexpr float envelopeGrabRadius = 12.0f;
    constexpr double pixelsPerEnvelopeRange = 200.0;
    constexpr fonts::Style labelStyle = 6;

    // log10 of 20 Hz, and the span of three decades: log10 (20000) - log10 (20) = 3.
    const float logLowest = std::log10 (lowestFrequency);
    const float logSpan = std::log10 (highestFrequency) - std::log10 (lowestFrequency);

    // The order is relied on by index: entries 0..3 affect the curves and 4..7 only the envelope
    // handles.
    const char* const parameterIDs[] = { "filterCutoff", "filterReso",  "filterEnvAmount", "filterModel",
                                         "filterAttack", "filterDecay", "filterSustain",   "filterRelease" };

    // Shares of the envelope shape used when a time or level parameter is missing.
    constexpr float defaultEnvelopeShares[] = { 0.1f, 0.2f, 0.6f, 0.3f };

    // A missing parameter reads as the fallback, 0 unless one is given.
    float normalisedValue (const juce::RangedAudioParameter* parameter, float fallback = 0.0f)
    {
        return parameter != nullptr ? parameter->getValue() : fallback;
    }
} // namespace

FilterResponseStrip::FilterResponseStrip (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
{
    cutoffParam = apvts.getParameter (parameterIDs[0]);
    resonanceParam = apvts.getParameter (parameterIDs[1]);
    envAmountParam = apvts.getParameter (parameterIDs[2]);
    modelParam = apvts.getParameter (parameterIDs[3]);
    attackParam = apvts.getParameter (parameterIDs[4]);
    decayParam = apvts.getParameter (parameterIDs[5]);
    sustainParam = apvts.getParameter (parameterIDs[6]);
    releaseParam = apvts.getParameter (parameterIDs[7]);
    // -1 lies outside the normalised range, so the first refresh counts every value as moved.
    lastValues.fill (-1.0f);

    // Changes made on the audio thread only raise a flag; the refresh runs on the message thread.
    for (auto* parameter : shownParameters())
        if (parameter != nullptr)
            watches.add (new ParameterWatch (*parameter, [this] { refreshCurves(); }));

    setSize (580, 100);
    startTimer (refreshIntervalMs);
}

FilterResponseStrip::~FilterResponseStrip()
{
    // The timer and watches are stopped before endDrag so no refresh runs during destruction;
    // endDrag closes any gesture a drag left open.
    stopTimer();
    watches.clear();
    endDrag();
}

std::array<juce::RangedAudioParameter*, FilterResponseStrip::numParameters>
FilterResponseStrip::shownParameters() const noexcept
{
    return { cutoffParam, resonanceParam, envAmountParam, modelParam,
             attackParam, decayParam,     sustainParam,   releaseParam };
}

// Example: 632 Hz lies at (log10 632 - log10 20) / 3 ≈ 0.5 of the width; frequencies outside 20
// Hz..20 kHz are pinned to the edges.
float FilterResponseStrip::xForFrequency (float frequency) const noexcept
{
    const auto proportion = (std::log10 (frequency) - logLowest) / logSpan;
    return (float) plotArea.getX() + (float) plotArea.getWidth() * juce::jlimit (0.0f, 1.0f, proportion);
}

float FilterResponseStrip::frequencyForX (float x) const noexcept
{
    // The width is floored at 1 to avoid dividing by zero; an x outside the plot maps to 20 Hz or
    // 20 kHz.
    const auto proportion = (x - (float) plotArea.getX()) / (float) std::max (plotArea.getWidth(), 1);
    return std::pow (10.0f, logLowest + juce::jlimit (0.0f, 1.0f, proportion) * logSpan);
}

float FilterResponseStrip::yForDecibels (float decibels) const noexcept
{
    // -36 dB at the bottom, +12 dB at the top.
    const auto height = (float) plotArea.getHeight();
    // Example: 0 dB gives 36 / 48 = 0.75, a quarter of the height below the top; anything under
    // -36 dB sits on the bottom.
    return (float) plotArea.getY() + height - height * juce::jlimit (0.0f, 1.0f, (decibels + 36.0f) / 48.0f);
}

float FilterResponseStrip::responseMagnitude (float frequencyRatio, float resonance, int model) noexcept
{
    if (model == 3)
    {
        // Notches at half, once and twice the cutoff, deeper and narrower with resonance.
        auto gain = 1.0f;

        for (const auto notch : { 0.5f, 1.0f, 2.0f })
        {
            // distance is the natural log of the ratio to the notch, floored to avoid log of zero.
            // Right at a notch, that notch's factor alone is 1 - (resonance * 0.65 + 0.25): 0.75
            // at resonance 0, 0.1 at resonance 1.
            const auto distance = std::log (std::max (frequencyRatio / notch, 0.0001f));
            gain *= 1.0f - std::exp (-distance * distance * (resonance * 6.5f + 3.5f)) * (resonance * 0.65f + 0.25f);
        }

        return gain;
    }

    // A fourth-order low-pass with a resonance bump at the cutoff.
    const auto bumpHeight = model == 1 ? 5.0f : model == 2 ? 3.25f : 4.0f;
    // The bump is a Gaussian in the log of the ratio, peaking at resonance * bumpHeight at the
    // cutoff; model 1 uses 5, model 2 uses 3.25, any other model 4.
    const auto distance = std::log (std::max (frequencyRatio, 0.0001f));
    const auto ratioSquared = frequencyRatio * frequencyRatio;
    const auto ratioToTheEighth = ratioSquared * ratioSquared * ratioSquared * ratioSquared;
    // The low-pass part is 1 / sqrt (1 + r^8): r = 1 gives about -3 dB, and twice the cutoff gives
    // about 1 / 16, near -24 dB.
    return std::exp (-distance * distance * 6.0f) * resonance * bumpHeight + 1.0f / std::sqrt (1.0f + ratioToTheEighth);
}

void FilterResponseStrip::buildResponseCurve (juce::Path& path, float cutoff, float resonance, int model) const
{
    path.clear();

    // No plot area leaves the path empty.
    if (isPlotEmpty())
        return;

    for (auto i = 0; i < numCurvePoints; ++i)
    {
        // Points are evenly spaced in log frequency, the first at 20 Hz and the last at 20 kHz.
        const auto frequency = std::pow (10.0f, logLowest + (float) i / (float) (numCurvePoints - 1) * logSpan);
        // The cutoff is floored at 1 Hz so the ratio stays finite.
        const auto gain = responseMagnitude (frequency / std::max (cutoff, 1.0f), resonance, model);
        // The gain is floored at 0.0001 before the log, giving at least -80 dB, which yForDecibels
        // then clamps to the bottom.
        const juce::Point<float> point { xForFrequency (frequency),
                                         yForDecibels (20.0f * std::log10 (std::max (gain, 0.0001f))) };

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

float FilterResponseStrip::plainValue (juce::RangedAudioParameter* parameter) const
{
    // The normalised value is clamped to 0..1 before conversion to plain units.
    return parameter != nullptr ? parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())) : 0.0f;
}

void FilterResponseStrip::refreshCurves()
{
    const auto parameters = shownParameters();
    std::array<float, numParameters> values;

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = normalisedValue (parameters[i]);

    // True when any value in [first, last) differs from its last seen value by at least the
    // threshold.
    const auto movedBetween = [&] (size_t first, size_t last)
    {
        for (auto i = first; i < last; ++i)
            if (std::abs (values[i] - lastValues[i]) >= changeThreshold)
                return true;

        return false;
    };

    // A curve that can be drawn but is not there yet (after construction or a resize) counts as stale.
    const auto curvesMissing = ! isPlotEmpty() && cutoffParam != nullptr
                               && (responseCurve.isEmpty() || (envAmountParam != nullptr && envelopeCurve.isEmpty()));
    // Cutoff, resonance, envelope amount and model shape the paths; the envelope values only move
    // handles that paint computes live, so those need just a repaint.
    const auto curvesStale = movedBetween (0, 4) || curvesMissing;
    const auto handlesStale = movedBetween (4, numParameters);

    if (! curvesStale && ! handlesStale)
        return;

    // Stored before building, so later calls compare against these values even when the plot is
    // empty.
    lastValues = values;

    if (curvesStale && ! isPlotEmpty())
    {
        responseCurve.clear();
        envelopeCurve.clear();

        if (cutoffParam != nullptr)
        {
            const auto cutoff = plainValue (cutoffParam);
            const auto resonance = plainValue (resonanceParam);
            // The model index is rounded from the plain value; responseMagnitude treats 3 as the
            // notch shape and picks the bump height for the others.
            const auto model = juce::roundToInt (plainValue (modelParam));
            buildResponseCurve (responseCurve, cutoff, resonance, model);

            if (envAmountParam != nullptr)
            {
                // The amount acts in semitones: cutoff × 2^(amount / 12), so 1 kHz with +12
                // reaches 2 kHz; the result is held within 20 Hz..20 kHz.
                const auto reached = cutoff * std::pow (2.0f, plainValue (envAmountParam) / 12.0f);
                buildResponseCurve (envelopeCurve, juce::jlimit (lowestFrequency, highestFrequency, reached), resonance,
                                    model);
            }
        }
    }

    // Also reached when only the handles moved, since they are drawn from live values.
    repaint();
}

void FilterResponseStrip::timerCallback()
{
    refreshCurves();
}

void FilterResponseStrip::resized()
{
    const auto width = std::max (getWidth() - 16, 0);
    const auto height = std::max (getHeight() - 16, 0);
    // An 8-pixel inset on every side, with the bottom labelBandHeight kept for labels; 580 × 100
    // gives a 564 × 72 plot.
    plotArea = { 8, 8, width, height - std::min (height, labelBandHeight) };
    // Emptied paths count as missing, so the next refresh rebuilds them at the new size.
    responseCurve.clear();
    envelopeCurve.clear();
}

std::array<juce::Point<float>, 4> FilterResponseStrip::envelopeHandles() const
{
    if (isPlotEmpty())
        return {};

    // A missing time or level falls back to its default share.
    const auto attack = normalisedValue (attackParam, defaultEnvelopeShares[0]);
    const auto decay = normalisedValue (decayParam, defaultEnvelopeShares[1]);
    const auto sustain = normalisedValue (sustainParam, defaultEnvelopeShares[2]);
    const auto release = normalisedValue (releaseParam, defaultEnvelopeShares[3]);

    // The sustain segment always takes the share 1 / total of the width.
    const auto total = attack + decay + 1.0f + release;
    // Example: attack 0.1, decay 0.2 and release 0.3 give a total of 1.6; attack then takes 0.1 /
    // 1.6 of the width and sustain 1 / 1.6.
    const auto px = (float) plotArea.getX();
    const auto py = (float) plotArea.getY();
    const auto pw = (float) plotArea.getWidth();
    const auto ph = (float) plotArea.getHeight();

    const juce::Point<float> peak { px + attack / total * pw, py };
    // The decay ends at the sustain level: sustain 1 puts it on the top edge, 0 on the bottom.
    const juce::Point<float> decayEnd { peak.x + decay / total * pw, py + ph * (1.0f - sustain) };
    const juce::Point<float> sustainEnd { decayEnd.x + pw / total, decayEnd.y };
    // The release always ends on the bottom edge.
    const juce::Point<float> releaseEnd { sustainEnd.x + release / total * pw, py + ph };
    return { peak, decayEnd, sustainEnd, releaseEnd };
}

juce::Point<float> FilterResponseStrip::cutoffHandle() const
{
    if (cutoffParam == nullptr || isPlotEmpty())
        return {};

    const auto ph = (float) plotArea.getHeight();
    // The handle's height uses the resonance's normalised value, 0 at the bottom and 1 at the top.
    return { xForFrequency (plainValue (cutoffParam)),
             (float) plotArea.getY() + ph - ph * normalisedValue (resonanceParam) };
}

std::array<juce::RangedAudioParameter*, 2> FilterResponseStrip::dragParameters() const noexcept
{
    // Both mouseDown and endDrag walk this pair; mode 0 yields two nulls, so they touch nothing.
    switch (dragMode)
    {
        case 1: return { cutoffParam, resonanceParam };
        case 2: return { attackParam, nullptr };
        case 3: return { decayParam, nullptr };
        case 4: return { sustainParam, nullptr };
        case 5: return { releaseParam, nullptr };
        default: return {};
    }
}

void FilterResponseStrip::mouseDown (const juce::MouseEvent& event)
{
    // Ends any previous gesture and resets dragMode to 0 before a new mode is chosen.
    endDrag();

    if (isPlotEmpty())
        return;

    const auto position = event.getPosition().toFloat();

    if (cutoffParam != nullptr && position.getDistanceFrom (cutoffHandle()) <= cutoffGrabRadius)
    {
        dragMode = 1;
    }
    else
    {
        const auto handles = envelopeHandles();
        auto nearest = envelopeGrabRadius;

        // Strictly nearer only: on equal distance the earlier handle keeps the drag.
        for (size_t i = 0; i < handles.size(); ++i)
        {
            const auto distance = position.getDistanceFrom (handles[i]);

            if (distance <= nearest && (dragMode == 0 || distance < nearest))
            {
                nearest = distance;
                dragMode = 2 + (int) i;
            }
        }
    }

    // Recorded for every mode, though the cutoff drag uses absolute positions instead.
    dragStartY = event.getPosition().y;
    // Only envelope drags are relative to their start, so only they need a start value.
    dragStartEnvelope = dragMode >= 2 ? normalisedValue (dragParameters()[0]) : 0.0f;

    // One host gesture per parameter for the whole drag; the press itself changes no value.
    for (auto* parameter : dragParameters())
        if (parameter != nullptr)
            parameter->beginChangeGesture();
}

void FilterResponseStrip::mouseDrag (const juce::MouseEvent& event)
{
    if (dragMode == 0 || isPlotEmpty())
        return;

    const auto position = event.getPosition();
    const auto parameters = dragParameters();

    if (dragMode == 1)
    {
        if (auto* cutoff = parameters[0])
        {
            const auto& range = cutoff->getNormalisableRange();
            // The pointer's x is mapped to a frequency, then clamped to the cutoff parameter's
            // range.
            const auto frequency = juce::jlimit (range.start, range.end, frequencyForX ((float) position.x));
            cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (frequency));
        }

        if (auto* resonance = parameters[1])
        {
            // The height above the plot bottom as a share 0..1, clamped, is passed through
            // convertTo0to1 as a plain value.
            const auto level = 1.0f - (float) (position.y - plotArea.getY()) / (float) plotArea.getHeight();
            resonance->setValueNotifyingHost (resonance->convertTo0to1 (juce::jlimit (0.0f, 1.0f, level)));
        }

        return;
    }

    if (auto* envelopeParameter = parameters[0])
    {
        // 200 pixels span the whole range; upward increases.
        const auto value = (double) dragStartEnvelope + (double) (dragStartY - position.y) / pixelsPerEnvelopeRange;
        // Example: 40 pixels down from 0.5 gives 0.5 - 40 / 200 = 0.3, clamped to 0..1.
        envelopeParameter->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, value));
    }
}

void FilterResponseStrip::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void FilterResponseStrip::endDrag()
{
    // Reads dragMode before clearing it, so the gestures closed are the ones mouseDown opened; in
    // mode 0 nothing is closed.
    for (auto* parameter : dragParameters())
        if (parameter != nullptr)
            parameter->endChangeGesture();

    dragMode = 0;
}

bool FilterResponseStrip::isEnvelopeCurveShown() const
{
    // The second curve is drawn only when the plain amount differs from 0 by more than 0.01.
    return envAmountParam != nullptr && std::abs (plainValue (envAmountParam)) > 0.01f;
}

void FilterResponseStrip::paint (juce::Graphics& g)
{
    paintWellFrame (g, getLocalBounds(), 4.0f);

    // With no plot area, only the frame is drawn.
    if (isPlotEmpty())
        return;

    paintGrid (g);
    paintLabels (g);

    // Drawn before the main curve so the response sits on top.
    if (isEnvelopeCurveShown())
    {
        g.setColour (palette::modulation.withAlpha ((juce::uint8) 115));
        g.strokePath (envelopeCurve, juce::PathStrokeType (1.0f));
    }

    g.setColour (palette::signal);
    g.strokePath (responseCurve, juce::PathStrokeType (1.5f));

    paintEnvelopeShape (g);

    if (cutoffParam != nullptr)
    {
        // The cutoff handle is drawn last, over the envelope shape.
        const auto handle = juce::Rectangle<float> (12.0f, 12.0f).withCentre (cutoffHandle());
        g.setColour (palette::signal);
        g.fillEllipse (handle);
        g.setColour (palette::card);
        g.drawEllipse (handle, 2.0f);
    }
}

void FilterResponseStrip::paintGrid (juce::Graphics& g) const
{
    juce::Graphics::ScopedSaveState saved (g);
    // Clipping keeps grid lines inside the plot.
    g.reduceClipRegion (plotArea);

    const auto left = (float) plotArea.getX();
    const auto right = (float) plotArea.getRight();
    g.setColour (palette::textMuted.withAlpha ((juce::uint8) 36));

    for (const auto decibels : { -24.0f, -12.0f, 0.0f, 12.0f })
    {
        const auto y = yForDecibels (decibels);
        g.drawLine (left, y, right, y, 1.0f);
    }

    // Vertical lines at 1 to 9 times each decade from 10 Hz, skipping those outside 20 Hz..20 kHz;
    // decade starts and the band edges are strongest, multiples of 2 and 5 next.
    for (auto decade = 10; decade <= 10000; decade *= 10)
    {
        for (auto j = 1; j <= 9; ++j)
        {
            const auto frequency = decade * j;

            if (frequency < 20 || frequency > 20000)
                continue;

            const auto edge = frequency == 20 || frequency == 20000;
            const auto alpha = j == 1 || edge ? 0.28f : (j == 2 || j == 5) ? 0.18f : 0.1f;
            g.setColour (palette::textMuted.withAlpha (alpha));
            g.fillRect (juce::roundToInt (xForFrequency ((float) frequency)), plotArea.getY(), 1, plotArea.getHeight());
        }
    }
}

void FilterResponseStrip::paintLabels (juce::Graphics& g) const
{
    static constexpr std::pair<float, const char*> labels[] = {
        { 20.0f, "20" }, { 100.0f, "100" }, { 1000.0f, "1k" }, { 10000.0f, "10k" }, { 20000.0f, "20k" }
    };

    g.setFont (fonts::makeFont (fonts::spec (labelStyle)));
    g.setColour (palette::textSecondary);

    for (const auto& [frequency, text] : labels)
    {
        const auto shown = fonts::styledText (labelStyle, text);
        // A 32-pixel box centred on the line's x, sitting in the label band under the plot.
        auto area = juce::Rectangle<float> ((float) ((int) xForFrequency (frequency) - 16),
                                            (float) plotArea.getBottom(), 32.0f, (float) labelBandHeight);

        // Centred under its line, except that the outermost labels are moved in just enough to clear the frame.
        const auto halfWidth = (float) fonts::textWidth (labelStyle, text) * 0.5f;
        // Example: centre 8 with text 20 pixels wide starts at -2, so intoLeftFrame = 3 and the
        // label moves 3 pixels right; a label already clear gets a negative value and does not
        // move.
        const auto intoLeftFrame = 1.0f - (area.getCentreX() - halfWidth);
        const auto intoRightFrame = area.getCentreX() + halfWidth - (float) (getWidth() - 1);
        area.translate (std::max (intoLeftFrame, 0.0f) - std::max (intoRightFrame, 0.0f), 0.0f);

        g.drawText (shown, area, juce::Justification::centred, true);
    }
}

void FilterResponseStrip::paintEnvelopeShape (juce::Graphics& g) const
{
    const auto handles = envelopeHandles();
    juce::Path shape;
    // The shape starts at the plot's bottom-left, then runs through the four handles in order.
    shape.startNewSubPath ((float) plotArea.getX(), (float) plotArea.getBottom());

    for (const auto& handle : handles)
        shape.lineTo (handle);

    const float dashes[] = { 4.0f, 3.0f };
    juce::Path dashed;
    // Dashes 4 pixels long with 3-pixel gaps, filled as a path.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, shape, dashes, 2);
    g.setColour (palette::modulation.withAlpha ((juce::uint8) 217));
    g.fillPath (dashed);

    g.setColour (palette::modulation);

    for (const auto& handle : handles)
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (handle));
}
} // namespace vantles::ui::widgets
