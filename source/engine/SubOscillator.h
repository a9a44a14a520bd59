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

    /** The next two samples, as two calls of nextSample would give them, in the left and the right lane (and again
        in lanes 2 and 3): both waveform values come from one evaluation. */
    Lanes nextTwoSamples() noexcept
    {
        const auto first = phase;
        advance();
        const auto phases = stereo (first, phase);
        advance();
        return pdMode != 0 ? pdWaveform (wave, phases, broadcast (dcwAmount), 16.0f) : fastSinOfTurns (phases);
    }

    double sampleRate = 44100.0;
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
