#pragma once

#include "engine/FastMaths.h"
#include "engine/PdWaveform.h"

#include <cmath>

namespace vantles::engine
{
/** The sub oscillator: a sine or a phase-distortion waveform without drift, envelope or band-limiting.
    The engine sets its rate, increment and DCW amount. Value float is one sub oscillator, Value Lanes the left and
    right one in lanes. */
template <typename Value>
struct BasicSubOscillator
{
    /** Returns the value at the current phase, then advances the phase by one step. */
    Value nextSample() noexcept
    {
        const auto value = pdMode != 0 ? pdWaveform (wave, phase, dcwAmount, 16.0f) : fastSinOfTurns (phase);

        phase += increment;
        phase = select (phase >= 1.0f, phase - floorLanes (phase), phase);
        return value;
    }

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    Value phase {};
    Value increment {};
    int pdMode = 0;
    int wave = 0;
    Value dcwAmount {};
};

using SubOscillator = BasicSubOscillator<float>;
using StereoSubOscillator = BasicSubOscillator<Lanes>;
} // namespace vantles::engine
