#include "engine/PdOscillator.h"

#include "engine/FastMaths.h"
#include "engine/Lcg48.h"
#include "engine/PdWaveform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantles::engine
{
namespace
{
    constexpr int pwmWave = 8;
    constexpr float resonance = 16.0f;
    constexpr float driftRadiansPerSecond = 1.8849558f; // a 0.3 Hz one-pole
    constexpr float maxDriftCents = 15.0f;
    constexpr float octavesPerCent = 0.00083333335f;

    float drawBipolar (std::uint64_t& state) noexcept
    {
        return 2.0f * nextUniform48 (state) - 1.0f;
    }

    // The left sides of `count` interleaved pairs, in turn.
    void leftSides (const float* pairs, float* left, int count) noexcept
    {
        int i = 0;

        for (; i + 4 <= count; i += 4)
            storeLanes (left + i, __builtin_shufflevector (loadLanes<Lanes> (pairs + 2 * i),
                                                           loadLanes<Lanes> (pairs + 2 * i + 4), 0, 2, 4, 6));

        for (; i < count; ++i)
            left[i] = pairs[2 * i];
    }

} // namespace

template <typename Value>
void BasicPdOscillator<Value>::prepare (double newSampleRate) noexcept
{
    inverseSampleRate = newSampleRate > 0.0 ? 1.0f / static_cast<float> (newSampleRate) : 0.0f;
    phase = Value {};
    increment = Value {};
    driftValue = Value {};
    wrapped = Mask {};
    wrapFraction = Value {};

    // JUCE's envelope divides by its rate, so a rate that is not positive keeps the previous one.
    if (newSampleRate > 0.0)
        dcwEnvelope.setSampleRate (newSampleRate);

    driftCoefficient = newSampleRate > 0.0 ? std::clamp (inverseSampleRate * driftRadiansPerSecond, 0.0f, 1.0f) : 0.0f;
}

template <typename Value>
Value BasicPdOscillator<Value>::drawDrift() noexcept
{
    if constexpr (std::is_same_v<Value, float>)
        return drawBipolar (driftState);
    else
        return stereo (drawBipolar (driftState[leftLane]), drawBipolar (driftState[rightLane]));
}

template <typename Value>
Value BasicPdOscillator<Value>::unscaledShapeAt (Value phaseToRead) const noexcept
{
    if (wave == pwmWave)
        return select (phaseToRead < pulseWidth, Value {} + 1.0f, Value {} - 1.0f);

    return pdWaveform (wave, phaseToRead, dcwAmount, resonance);
}

template <typename Value>
void BasicPdOscillator<Value>::stepInto (PdOscillatorRun& run, int n) noexcept
{
    constexpr int sides = sizeof (Value) / sizeof (float) == 1 ? 1 : 2;
    const auto at = static_cast<size_t> (sides * n);
    const auto record = [at] (PdOscillatorRun::Values& values, Value v) { std::memcpy (&values[at], &v, sides * sizeof (float)); };

    beginStep();
    record (run.phase, phase);
    record (run.amount, dcwAmount);
    record (run.increment, increment);
    record (run.pulseWidth, Value {} + pulseWidth);

    const auto corrections = stepPhase();
    record (run.afterLastRestart, corrections.afterLastRestart);
    record (run.beforeThisRestart, corrections.beforeThisRestart);
    run.corrected = true;
    run.sidesAlike = false;
}

template <typename Value>
void BasicPdOscillator<Value>::valuesOf (PdOscillatorRun& run, int count) const noexcept
{
    constexpr int sides = sizeof (Value) / sizeof (float) == 1 ? 1 : 2;
    const auto length = sides * count;

    if constexpr (sides == 2)
    {
        // Where both sides read the same in every sample, their shapes are computed once.
        if (! run.corrected && run.sidesAlike)
        {
            // The waveform reads the amounts, the pulse the increments and widths.
            std::array<float, PdOscillatorRun::capacity> phases, amounts, increments, widths, shapes;
            leftSides (run.phase.data(), phases.data(), count);

            if (wave == pwmWave)
            {
                leftSides (run.increment.data(), increments.data(), count);
                leftSides (run.pulseWidth.data(), widths.data(), count);
            }
            else
            {
                leftSides (run.amount.data(), amounts.data(), count);
            }

            shapesOf (phases.data(), amounts.data(), increments.data(), widths.data(), shapes.data(), count);
            const auto numShapes = static_cast<size_t> (count);
            size_t i = 0;

            for (; i + 4 <= numShapes; i += 4)
            {
                const auto v = loadLanes<Lanes> (&shapes[i]) * normalisationGain;
                storeLanes (&run.value[2 * i], __builtin_shufflevector (v, v, 0, 0, 1, 1));
                storeLanes (&run.value[2 * i + 4], __builtin_shufflevector (v, v, 2, 2, 3, 3));
            }

            for (; i < numShapes; ++i)
                run.value[2 * i] = run.value[2 * i + 1] = shapes[i] * normalisationGain;

            return;
        }
    }

    shapesOf (run.phase.data(), run.amount.data(), run.increment.data(), run.pulseWidth.data(), run.value.data(),
              length);

    // As finishStep makes the output of the shape; subtracting corrections that are zero changes nothing.
    if (run.corrected)
        for (size_t i = 0; i < static_cast<size_t> (length); ++i)
            run.value[i] = (run.value[i] * normalisationGain - run.afterLastRestart[i]) - run.beforeThisRestart[i];
    else
        for (size_t i = 0; i < static_cast<size_t> (length); ++i)
            run.value[i] *= normalisationGain;
}

template <typename Value>
void BasicPdOscillator<Value>::shapesOf (const float* phases, const float* amounts, const float* increments,
                                         const float* widths, float* shapes, int length) const noexcept
{
    if (wave == pwmWave)
        bandLimitedPulseRun (phases, increments, widths, shapes, length);
    else
        pdWaveformRun (wave, phases, amounts, resonance, shapes, length);
}

template <typename Value>
void BasicPdOscillator<Value>::beginStep() noexcept
{
    const auto nominalIncrement = frequency * inverseSampleRate;

    if (driftAmount > 0.0f)
    {
        driftValue += (drawDrift() - driftValue) * driftCoefficient;
        increment = fastExp2OfSmall (driftAmount * driftValue * maxDriftCents * octavesPerCent) * nominalIncrement;
    }
    else
    {
        increment = nominalIncrement;
    }

    // A negative frequency runs the wave backwards at the same pitch: the band-limiting and the pitch limit below
    // go by the size of the step.
    const auto envelope = std::clamp (dcwEnvelope.getNextSample() * dcwDepth, 0.0f, 1.0f);
    dcwAmount = minimum (pitchLimit (increment), Value {} + envelope);
}

template <typename Value>
Value BasicPdOscillator<Value>::shapeAtPhase() const noexcept
{
    if (wave != pwmWave)
        return pdWaveform (wave, phase, dcwAmount, resonance);

    return bandLimitedPulse (phase, increment, pulseWidth);
}

template <typename Value>
typename BasicPdOscillator<Value>::SyncCorrections BasicPdOscillator<Value>::stepPhase() noexcept
{
    SyncCorrections corrections;

    // The second half of the last restart's band-limiting: the residual just after the edge.
    if (anyOf (pendingSyncStep != 0.0f))
    {
        corrections.afterLastRestart = 0.5f * pendingSyncStep * polyBlep (phase, increment);
        pendingSyncStep = Value {};
    }

    if (syncEnabled && syncPartner != nullptr && anyOf (syncPartner->wrapped))
        corrections.beforeThisRestart = restartWithin (syncPartner->wrapped, clampLanes (syncPartner->wrapFraction, Value {}, Value {} + 1.0f));
    else
        advance (phase + increment);

    return corrections;
}

template <typename Value>
Value BasicPdOscillator<Value>::restartWithin (Mask restart, Value fraction) noexcept
{
    // The partner wrapped this far into its step, so this oscillator restarts as far into its own: the
    // discontinuity is the wave's start against the old cycle at that moment.
    auto oldPhase = phase + fraction * increment;
    oldPhase -= floorLanes (oldPhase);
    const auto step = (unscaledShapeAt (Value {}) - unscaledShapeAt (oldPhase)) * normalisationGain;

    // polyBLEP residuals of a step of height h: h/2 times the residual before the edge on this sample (the residual
    // is odd about the edge), and after it on the next. The pulse already band-limits a rising edge of 2 at phase 0
    // on its own, which leaves the rest of the jump to the second half.
    const auto stepAfter = wave == pwmWave ? step - 2.0f * normalisationGain : step;
    const Mask corrected = restart & (increment > 0.0f);
    const auto loss = select (corrected, 0.5f * step * polyBlep (fraction * increment, increment), Value {});
    pendingSyncStep = select (corrected & (magnitude (stepAfter) > 1.0e-9f), -stepAfter, pendingSyncStep);

    advance (select (restart, (1.0f - fraction) * increment, phase + increment));
    wrapped = andNot (wrapped, restart);
    wrapFraction = select (restart, Value {}, wrapFraction);
    return loss;
}

template <typename Value>
void BasicPdOscillator<Value>::advance (Value newPhase) noexcept
{
    stepPhaseTo (newPhase, increment, phase, wrapped, wrapFraction);
}

template struct BasicPdOscillator<float>;
template struct BasicPdOscillator<Lanes>;
} // namespace vantles::engine
