#pragma once

#include "engine/Lanes.h"

#include <cmath>

namespace vantles::engine
{
/** One-pole high-pass that removes the DC offset of a signal (float) or of a left/right pair in lanes (Lanes):
    y = c (x - x1 + y1). */
template <typename Sample>
struct BasicDcBlocker
{
    /** Sets the rate and cutoff in Hz and clears both memories. */
    void prepare (double newSampleRate, float newCutoff) noexcept
    {
        sampleRate = newSampleRate;
        cutoff = newCutoff;
        coefficient = newSampleRate > 0.0 ? static_cast<float> (std::exp (-2.0 * 3.141592653589793 * newCutoff / newSampleRate))
                                          : 0.0f;
        lastInput = Sample {};
        lastOutput = Sample {};
    }

    /** Filters one sample. */
    Sample process (Sample x) noexcept
    {
        const auto y = coefficient * (x - lastInput + lastOutput);
        lastInput = x;
        lastOutput = y;
        return y;
    }

    double sampleRate = 44100.0;
    float cutoff = 10.0f;
    float coefficient = 0.995f;
    Sample lastInput {};
    Sample lastOutput {};
};

using DcBlocker = BasicDcBlocker<float>;
using StereoDcBlocker = BasicDcBlocker<Lanes>;
} // namespace vantles::engine
