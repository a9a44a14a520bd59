#pragma once

#include "engine/FastMaths.h"
#include "engine/PdWaveform.h"

#include <cmath>

namespace vantles::engine
{
/** The sub oscillator: a sine or a phase-distortion waveform without drift, envelope or band-limiting.
    The engine sets its rate, increment and DCW amount. */
struct SubOscillator
{
    /** Returns the value at the current phase, then advances the phase by one step. */
    float nextSample() noexcept
    {
        const auto value = pdMode != 0 ? pdWaveform (wave, phase, dcwAmount, 16.0f) : fastSinOfTurns (phase);
        advance();
        return value;
    }

    /** Records what the next sample's waveform reads, its phase and DCW amount, and advances the phase: the value is
        left for a later run of valuesOf over the recorded samples. */
    void stepInto (float& phaseOfSample, float& amountOfSample) noexcept
    {
        phaseOfSample = phase;
        amountOfSample = dcwAmount;
        advance();
    }

    /** The values of `count` recorded samples, as nextSample would have returned them, computed several at once. */
    void valuesOf (const float* phases, const float* amounts, float* values, int count) const noexcept
    {
        if (pdMode != 0)
            pdWaveformRun (wave, phases, amounts, 16.0f, values, count);
        else
            sineOfTurnsRun (phases, values, count);
    }

    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int pdMode = 0;
    int wave = 0;
    float dcwAmount = 0.0f;

private:
    void advance() noexcept
    {
        phase += increment;

        if (phase >= 1.0f)
            phase -= std::floor (phase);
    }
};
} // namespace vantles::engine
