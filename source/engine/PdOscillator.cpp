#include "engine/PdOscillator.h"

#include "engine/Lcg48.h"
#include "engine/PdWaveform.h"

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
namespace
{
    constexpr int pwmWave = 8;
    constexpr float resonance = 16.0f;
    constexpr float driftRadiansPerSecond = 1.8849558f; // a 0.3 Hz one-pole
    constexpr float maxDriftCents = 15.0f;
    constexpr float octavesPerCent = 0.00083333335f;
} // namespace

void PdOscillator::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    inverseSampleRate = newSampleRate > 0.0 ? 1.0f / static_cast<float> (newSampleRate) : 0.0f;
    phase = 0.0f;
    increment = 0.0f;
    driftValue = 0.0f;
    wrapped = false;
    wrapFraction = 0.0f;

    // JUCE's envelope divides by its rate, so a rate that is not positive keeps the previous one.
    if (newSampleRate > 0.0)
        dcwEnvelope.setSampleRate (newSampleRate);

    driftCoefficient = newSampleRate > 0.0 ? std::clamp (inverseSampleRate * driftRadiansPerSecond, 0.0f, 1.0f) : 0.0f;
}

float PdOscillator::unscaledShapeAt (float phaseToRead) const noexcept
{
    if (wave == pwmWave)
        return phaseToRead < pulseWidth ? 1.0f : -1.0f;

    return pdWaveform (wave, phaseToRead, dcwAmount, resonance);
}

float PdOscillator::nextSample() noexcept
{
    const auto nominalIncrement = frequency * inverseSampleRate;

    if (driftAmount > 0.0f)
    {
        const auto drawn = 2.0f * nextUniform48 (driftState) - 1.0f;
        driftValue += (drawn - driftValue) * driftCoefficient;
        increment = std::pow (2.0f, driftAmount * driftValue * maxDriftCents * octavesPerCent) * nominalIncrement;
    }
    else
    {
        increment = nominalIncrement;
    }

    // A negative frequency runs the wave backwards at the same pitch: the band-limiting and the pitch limit below
    // go by the size of the step.
    const auto stepSize = std::abs (increment);
    const auto envelope = std::clamp (dcwEnvelope.getNextSample() * dcwDepth, 0.0f, 1.0f);
    // High notes lose their distortion so the bent phase does not alias.
    const auto pitchLimit = std::clamp (1.0f - 60.0f * stepSize, 0.0f, 1.0f);
    dcwAmount = std::min (pitchLimit, envelope);

    float value;

    if (wave == pwmWave)
    {
        // Each edge is a step of 2, so each takes the polyBLEP residual once: rising at phase 0, falling at the width.
        const auto naive = phase < pulseWidth ? 1.0f : -1.0f;
        auto fallingEdgePhase = phase - pulseWidth;

        if (fallingEdgePhase < 0.0f)
            fallingEdgePhase += 1.0f;

        value = naive + (2.0f * pulseWidth - 1.0f) + polyBlep (phase, stepSize) - polyBlep (fallingEdgePhase, stepSize);
    }
    else
    {
        value = pdWaveform (wave, phase, dcwAmount, resonance);
    }

    value *= normalisationGain;

    // The second half of the last restart's band-limiting: the residual just after the edge.
    if (pendingSyncStep != 0.0f)
    {
        value -= 0.5f * pendingSyncStep * polyBlep (phase, increment);
        pendingSyncStep = 0.0f;
    }

    if (syncEnabled && syncPartner != nullptr && syncPartner->wrapped)
    {
        restartWithin (std::clamp (syncPartner->wrapFraction, 0.0f, 1.0f), value);
        return value;
    }

    advance (phase + increment);
    return value;
}

void PdOscillator::restartWithin (float fraction, float& value) noexcept
{
    // The partner wrapped this far into its step, so this oscillator restarts as far into its own: the
    // discontinuity is the wave's start against the old cycle at that moment.
    auto oldPhase = phase + fraction * increment;
    oldPhase -= std::floor (oldPhase);
    const auto step = (unscaledShapeAt (0.0f) - unscaledShapeAt (oldPhase)) * normalisationGain;

    // polyBLEP residuals of a step of height h: h/2 times the residual before the edge on this sample (the residual
    // is odd about the edge), and after it on the next. The pulse already band-limits a rising edge of 2 at phase 0
    // on its own, which leaves the rest of the jump to the second half.
    const auto stepAfter = wave == pwmWave ? step - 2.0f * normalisationGain : step;

    if (increment > 0.0f)
    {
        value -= 0.5f * step * polyBlep (fraction * increment, increment);

        if (std::abs (stepAfter) > 1.0e-9f)
            pendingSyncStep = -stepAfter;
    }

    advance ((1.0f - fraction) * increment);
    wrapped = false;
    wrapFraction = 0.0f;
}

void PdOscillator::advance (float newPhase) noexcept
{
    phase = newPhase;

    // Either way round the cycle, the phase stays within 0..1.
    if (phase >= 1.0f || phase < 0.0f)
    {
        const auto edge = phase >= 1.0f ? 1.0f : 0.0f;
        wrapped = true;
        wrapFraction = increment != 0.0f ? std::clamp (1.0f - (phase - edge) / increment, 0.0f, 1.0f) : 0.0f;
        phase -= std::floor (phase);

        // Just below zero, the sum rounds up to a whole cycle.
        if (phase >= 1.0f)
            phase = 0.0f;
    }
    else
    {
        wrapped = false;
        wrapFraction = 0.0f;
    }
}
} // namespace vantles::engine
