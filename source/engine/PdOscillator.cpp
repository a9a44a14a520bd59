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

    auto syncStep = 0.0f;
    auto syncReset = false;

    if (syncEnabled && syncPartner != nullptr && syncPartner->wrapped)
    {
        const auto before = unscaledShapeAt (phase);
        phase = std::clamp (syncPartner->wrapFraction, 0.0f, 1.0f) * increment;

        if (phase >= 1.0f)
            phase -= std::floor (phase);

        syncStep = unscaledShapeAt (phase) - before;
        syncReset = true;
    }

    const auto envelope = std::clamp (dcwEnvelope.getNextSample() * dcwDepth, 0.0f, 1.0f);
    // High notes lose their distortion so the bent phase does not alias.
    const auto pitchLimit = std::clamp (1.0f - 60.0f * increment, 0.0f, 1.0f);
    dcwAmount = std::min (pitchLimit, envelope);

    float value;

    if (wave == pwmWave)
    {
        const auto naive = phase < pulseWidth ? 1.0f : -1.0f;
        auto fallingEdgePhase = phase - pulseWidth;

        if (fallingEdgePhase < 0.0f)
            fallingEdgePhase += 1.0f;

        value = naive + (2.0f * pulseWidth - 1.0f) + 2.0f * polyBlep (phase, increment) -
                2.0f * polyBlep (fallingEdgePhase, increment);
    }
    else
    {
        value = pdWaveform (wave, phase, dcwAmount, resonance);
    }

    value *= normalisationGain;

    if (syncReset && std::abs (syncStep) > 1.0e-9f)
    {
        value += syncStep * polyBlep (phase, increment);
        pendingSyncStep = -syncStep;
    }
    else if (pendingSyncStep != 0.0f)
    {
        // Second half of the reset's band-limiting: the residual of the reset phase read from the other side of
        // the edge, (1 - resetPhase / increment)^2, pulls this sample towards the old level by as much as the reset
        // sample was pulled, so the step fades in over two samples and never overshoots.
        auto resetPhase = phase - increment;

        if (resetPhase < 0.0f)
            resetPhase += 1.0f;

        resetPhase = std::clamp (resetPhase, 0.0f, increment);
        value += pendingSyncStep * polyBlep (1.0f - resetPhase, increment);
        pendingSyncStep = 0.0f;
    }

    phase += increment;

    if (phase >= 1.0f)
    {
        wrapped = true;
        wrapFraction = increment > 0.0f ? std::clamp (1.0f - (phase - 1.0f) / increment, 0.0f, 1.0f) : 0.0f;
        phase -= std::floor (phase);
    }
    else
    {
        wrapped = false;
        wrapFraction = 0.0f;
    }

    return value;
}
} // namespace vantles::engine
