/*
 * Runs the voice's LFO as a phase measured in cycles within [0, 1), advanced by one increment per
 * host sample. update clamps the controls and recomputes that increment from the free rate or the
 * tempo, and nextValue reads the shape at phase plus offset before it advances. Each time the
 * phase crosses 1, a sample-and-hold LFO draws a new value. prepare resets the phase and the
 * random seed, so the held values repeat after every prepare.
 */
#include "engine/Lfo.h"

#include "engine/FastMaths.h"
#include "engine/Lcg48.h"
#include "engine/LfoSync.h"

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
namespace
{
    constexpr int sampleAndHoldShape = 3;

    float frac (float x) noexcept
    {
        return x - std::floor (x);
    }
} // namespace

void Lfo::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // A rate of zero or less leaves the increment at 0, holding the LFO still instead of dividing
    // by zero.
    inverseSampleRate = newSampleRate > 0.0 ? static_cast<float> (1.0 / newSampleRate) : 0.0f;
    phase = 0.0f;
    sampleAndHoldValue = 0.0f;
    updateIncrement();
    randomState = 0x010F010F;
}

void Lfo::drawHeldValue() noexcept
{
    // Maps the draw from [0, 1) onto [-1, 1).
    sampleAndHoldValue = 2.0f * nextUniform48 (randomState) - 1.0f;
}

void Lfo::resetPhase (float newPhase) noexcept
{
    // For example, 1.25 becomes 0.25 and -0.25 becomes 0.75.
    phase = frac (newPhase);
    sampleAndHoldValue = 0.0f;

    if (shape == sampleAndHoldShape)
        drawHeldValue();
}

void Lfo::update (float newRateHz, float rateNormalised, int shapeIndex, bool sync, float phaseDegrees) noexcept
{
    rateHz = std::clamp (newRateHz, 0.001f, 200.0f);
    syncBeats = std::clamp (lfoSyncBeats (rateNormalised), 0.03125f, 16.0f);

    const auto newShape = std::clamp (shapeIndex, 0, sampleAndHoldShape);

    // A value is drawn only on entering sample-and-hold, so repeated updates with the same shape
    // keep the held value.
    if (newShape != shape && newShape == sampleAndHoldShape)
        drawHeldValue();

    shape = newShape;
    syncEnabled = sync;
    updateIncrement();
    // Degrees converted to cycles: 90 degrees gives an offset of 0.25.
    phaseOffset = phaseDegrees * 0.017453292f * 0.15915494f;
}

void Lfo::updateIncrement() noexcept
{
    // For example, 120 bpm with syncBeats 0.5 gives 4 cycles per second, so about 8.3e-5 per
    // sample at 48 kHz.
    const auto cyclesPerSecond = syncEnabled ? (syncBeats > 0.0f ? bpm / 60.0f / syncBeats : 0.0f) : rateHz;
    increment = inverseSampleRate * cyclesPerSecond;
}

float Lfo::nextValue() noexcept
{
    const auto z = frac (phase + phaseOffset);
    float value;

    switch (shape)
    {
        case 0:
            value = fastSin (6.2831855f * z);
            break;
        case 1:
            // Triangle: -1 at z = 0, 1 at z = 0.5, back to -1 at z = 1.
            value = z < 0.5f ? 4.0f * z - 1.0f : 3.0f - 4.0f * z;
            break;
        case 2:
            value = z < 0.5f ? 1.0f : -1.0f;
            break;
        case sampleAndHoldShape:
            value = sampleAndHoldValue;
            break;
        default:
            value = 0.0f;
            break;
    }

    // The value is read before advancing, so the first call after resetPhase returns the value at
    // the reset phase.
    advance();
    return value;
}

void Lfo::wrap() noexcept
{
    phase -= std::floor (phase);

    // The new held value is heard from the next sample on.
    if (shape == sampleAndHoldShape)
        drawHeldValue();
}
} // namespace vantles::engine
