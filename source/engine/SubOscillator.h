#pragma once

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
        const auto value = pdMode != 0 ? pdWaveform (wave, phase, dcwAmount, 16.0f) : std::sin (6.2831855f * phase);

        phase += increment;

        if (phase >= 1.0f)
            phase -= std::floor (phase);

        return value;
    }

    /** Whether this sub oscillator's next sample would be the same as that of `other`. */
    bool isInStepWith (const SubOscillator& other) const noexcept
    {
        return phase == other.phase && increment == other.increment && pdMode == other.pdMode && wave == other.wave
            && dcwAmount == other.dcwAmount;
    }

    /** Takes the phase that `leader`, found in step with this sub oscillator, reached in its last nextSample. */
    void followStep (const SubOscillator& leader) noexcept { phase = leader.phase; }

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int pdMode = 0;
    int wave = 0;
    float dcwAmount = 0.0f;
};
} // namespace vantles::engine
