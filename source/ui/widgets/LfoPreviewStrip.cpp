/*
 * Draws two cycles of the LFO shape chosen by the parameters, scaled by depth and scrolled by a
 * phase that a timer advances at the LFO's rate; a mouse drag edits rate and depth. Shape values
 * are computed by engine::Lfo objects, and sample-and-hold reads a 16-value table drawn once.
 * Parameters are looked up by id in the constructor, and any of them may be null, in which case
 * fixed defaults apply. A drag opens one host gesture per parameter on mouse down and closes them
 * on mouse up or destruction.
 */
#include "ui/widgets/LfoPreviewStrip.h"

#include "engine/Lfo.h"
#include "engine/LfoSync.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ParameterValues.h"
#include "ui/widgets/SampledPolyline.h"

#include <array>
#include <cmath>

namespace vantles::ui::widgets
{
namespace
{
    // 33 ms gives roughly the 30 ticks per second that timerCallback divides the rate by.
    constexpr int tickIntervalMs = 33;
    constexpr int sampleAndHoldShape = 3;

    /** The first held values a prepared engine LFO plays, one per cycle. */
    const std::array<float, 16>& heldValues()
    {
        // The static lambda runs once on first use, so every preview shares the same 16 values.
        static const auto values = []
        {
            // At one sample per second and 1 Hz every sample starts a cycle and draws the next value.
            engine::Lfo lfo;
            lfo.prepare (1.0);
            lfo.update (1.0f, 0.5f, sampleAndHoldShape, false, 0.0f);

            std::array<float, 16> drawn {};

            for (auto& value : drawn)
                value = lfo.nextValue();

            return drawn;
        }();

        return values;
    }
} // namespace

LfoPreviewStrip::LfoPreviewStrip (juce::AudioProcessorValueTreeState& state)
    : rateParam (state.getParameter ("lfo1Rate"))
    , depthParam (state.getParameter ("lfo1Depth"))
    , shapeParam (state.getParameter ("lfo1Shape"))
    , syncParam (state.getParameter ("lfo1Sync"))
    , bpmParam (state.getParameter ("lfoSyncBpm"))
{
    setSize (280, 70);
    startTimer (tickIntervalMs);
}

LfoPreviewStrip::~LfoPreviewStrip()
{
    // The timer stops first, and a drag still in progress has its gestures closed.
    stopTimer();
    endDrag();
}

float LfoPreviewStrip::previewShape (int shape, float x)
{
    if (shape == sampleAndHoldShape)
    {
        const auto& values = heldValues();
        // Negative x wraps too: x = -0.5 floors to -1, % gives -1, and the next line maps it to
        // 15. x = 17.3 reads value 1.
        const auto cycle = (int) std::floor (x) % (int) values.size();
        return values[(size_t) (cycle < 0 ? cycle + (int) values.size() : cycle)];
    }

    // Outside the list the shape draws as "sin", as the parameter's first choice.
    engine::Lfo lfo;
    lfo.shape = shape >= 0 && shape < sampleAndHoldShape ? shape : 0;
    lfo.resetPhase (x);
    return lfo.nextValue();
}

float LfoPreviewStrip::cyclesPerSecond() const
{
    if (syncParam != nullptr && juce::roundToInt (parameterValues::plainValue (*syncParam)) == 1)
    {
        const auto bpm = bpmParam != nullptr ? parameterValues::plainValue (*bpmParam) : 120.0f;
        const auto beats = rateParam != nullptr ? engine::lfoSyncBeats (rateParam->getValue()) : 0.5f;
        // At 120 BPM and a division of 0.5 beats the preview scrolls 120 / 60 / 0.5 = 4 cycles per
        // second. A non-positive division stops the scroll instead of dividing by zero.
        return beats > 0.0f ? bpm / 60.0f / beats : 0.0f;
    }

    return rateParam != nullptr ? parameterValues::plainValue (*rateParam) : 1.0f;
}

float LfoPreviewStrip::depth() const
{
    return depthParam != nullptr ? depthParam->getValue() : 0.5f;
}

void LfoPreviewStrip::timerCallback()
{
    // At 4 cycles per second each tick adds 4 / 30 ≈ 0.133 cycles. Wrapping at 16 keeps both the
    // sample-and-hold table and the one-cycle shapes reading the same values across the wrap.
    phase += cyclesPerSecond() / ticksPerSecond;

    if (phase > phaseWrap)
        phase = std::fmod (phase, phaseWrap);

    // A non-finite rate would leave phase infinite or NaN, and restarting at 0 keeps the wave
    // drawable.
    if (! std::isfinite (phase))
        phase = 0.0f;

    const auto flat = depth() == 0.0f;

    // The first tick at depth 0 still repaints once to draw the flat line.
    if (flat && flatLineShown)
        return;

    flatLineShown = flat;
    repaint();
}

juce::Path LfoPreviewStrip::wavePath() const
{
    // An 8 px inset on each side. With no width left the path stays empty and paint draws only the
    // frame.
    const auto pw = (float) std::max (getWidth() - 16, 0);
    const auto ph = (float) std::max (getHeight() - 16, 0);

    if (pw <= 0.0f)
        return {};

    const auto shape = shapeParam != nullptr ? juce::roundToInt (parameterValues::plainValue (*shapeParam)) : 0;
    // Amplitude is depth times 40% of the inner height, centred in the inner area; positive values
    // draw upward.
    const auto scale = depth() * ph * 0.4f;
    const auto centre = ph * 0.5f + 8.0f;

    return sampledPolyline (
        numWavePoints,
        [&] (float u) {
            // u * 2 + phase spans two cycles across the width. On a 280 px strip, u = 0.5 lands at
            // x = 140 and reads the shape one cycle after the phase.
            return juce::Point<float> { pw * u + 8.0f, centre - previewShape (shape, u * 2.0f + phase) * scale };
        });
}

void LfoPreviewStrip::paint (juce::Graphics& g)
{
    frame.paint (g, getLocalBounds());

    const auto path = wavePath();

    if (path.isEmpty())
        return;

    g.setColour (sourceColour ("lfo1"));
    g.strokePath (path, juce::PathStrokeType (1.5f));
}

void LfoPreviewStrip::setBackdrop (juce::Colour colour)
{
    frame.setBackdrop (colour);
    setOpaque (true);
    repaint();
}

void LfoPreviewStrip::mouseDown (const juce::MouseEvent& event)
{
    if (rateParam == nullptr || depthParam == nullptr)
        return;

    // Closes any gesture still open from an earlier press, so begin and end calls stay paired.
    endDrag();
    dragging = true;
    dragStart = event.getPosition();
    dragStartRate = rateParam->getValue();
    dragStartDepth = depthParam->getValue();
    rateParam->beginChangeGesture();
    depthParam->beginChangeGesture();
}

void LfoPreviewStrip::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;

    // Rightward raises the rate (or picks a shorter division), upward the depth.
    const auto position = event.getPosition();
    // Offsets are measured from the press, not accumulated per event. Moving 120 px right adds 0.5
    // to the normalised rate and 100 px up adds 0.5 to the depth, each clamped to 0..1.
    const auto rate = (double) dragStartRate + (double) (position.x - dragStart.x) / pixelsForFullRate;
    const auto newDepth = (double) dragStartDepth + (double) (dragStart.y - position.y) / pixelsForFullDepth;
    rateParam->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, rate));
    depthParam->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, newDepth));
}

void LfoPreviewStrip::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void LfoPreviewStrip::endDrag()
{
    if (! dragging)
        return;

    dragging = false;
    rateParam->endChangeGesture();
    depthParam->endChangeGesture();
}
} // namespace vantles::ui::widgets
