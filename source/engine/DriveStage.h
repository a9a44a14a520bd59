#pragma once

#include "engine/EqualPowerFade.h"
#include "engine/FastMaths.h"
#include "engine/RoundedMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantles::engine
{
/** Whether the "soft" shape at gain g is the identity: at unity gain, within rounding. */
inline bool softDriveIsIdentity (float g) noexcept
{
    return g <= 1.000001f;
}

/** The "soft" shape: the identity at unity gain; above it tanh limits the output to ±1/g. The shapes take one
    sample or the left and right lanes. */
template <typename Sample>
Sample softDriveShape (float g, Sample x) noexcept
{
    return softDriveIsIdentity (g) ? x : roundedTanh (g * x) / g;
}

/** The "diode" shape: two Newton steps on y - v + 0.1 (e^(y/Vt) - 0.7 e^(-y/Vt)) = 0 with Vt = 26 mV and v = g x / 2;
    the clamp keeps exp finite. */
template <typename Sample>
Sample diodeDriveShape (float g, Sample x) noexcept
{
    const auto v = 0.5f * g * x;
    auto y = v;

    for (int step = 0; step < 2; ++step)
    {
        const auto e = fastExp (clampLanes (38.461536f * y, Sample {} - 30.0f, Sample {} + 30.0f));
        const auto reverse = 0.7f / e;
        const auto f = y - v + 0.1f * (e - reverse);
        const auto slope = 1.0f + 3.8461537f * (reverse + e);
        y -= f / slope;
    }

    return 2.0f / std::max (g, 1.0f) * y * 0.9f;
}

/** The "fold" shape: first-order antiderivative anti-aliasing of 0.7 sin (k x), the mean of the curve between the
    last two inputs; `cosine` gives cos of its argument, so that a caller can remember the last one. */
template <typename Sample, typename Cosine>
Sample foldDriveShape (float g, Sample x, Sample previousX, Cosine&& cosine) noexcept
{
    const auto k = (g - 1.0f) * 6.0f + 1.0f;
    const auto a = k * x;
    const auto b = k * previousX;
    const auto difference = a - b;
    const auto steady = magnitude (difference) < 0.0001f;

    if (allOf (steady))
        return 0.7f * fastSin (a);

    const auto cosB = cosine (b);
    const auto cosA = cosine (a);
    const auto folded = 0.7f * (cosB - cosA) / difference;
    return anyOf (steady) ? select (steady, 0.7f * fastSin (a), folded) : folded;
}

/** The drive stage: a "soft", "diode" or "fold" waveshaper at a gain the engine sets, changing shape with a short
    equal-power crossfade. It shapes one sample (float) or a left/right pair in lanes (Lanes). */
template <typename Sample>
struct BasicDriveStage
{
    /** Clears the input memory and sets the fade to 5 ms at sampleRate, the rate the stage runs at
        (twice the host rate in the engine). */
    void prepare (double sampleRate) noexcept;

    /** Fades to shape m unless it is already current; a change during a fade restarts it from the current shape. */
    void selectMode (int m) noexcept;

    /** Switches to shape m at once with no fade, as a note-on does. */
    void jumpToMode (int m) noexcept;

    /** Shapes one sample, blending in from the previous shape while a change fades. */
    Sample process (Sample x) noexcept
    {
        auto y = shapeNext (mode, x);

        if (crossfadeRemaining > 0)
        {
            const auto gains = equalPowerFadeGains (crossfadeRemaining--, crossfadeLength);
            y = gains.previous * shapeNext (previousMode, x) + gains.current * y;
        }

        lastInput = x;
        return y;
    }

    /** The transfer function of one shape at the present gain; "fold" also uses the previous input. */
    Sample shape (int shapeIndex, Sample x) const noexcept
    {
        return shapeWith (shapeIndex, x, [] (Sample angle) { return fastCos (angle); });
    }

    int mode = 0;
    int previousMode = 0;
    float gain = 1.0f;
    Sample lastInput {};
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
    // The fold's last cosine: at a steady gain its argument comes back as the previous input's on the next sample.
    Sample lastCosineArgument = Sample {} + std::numeric_limits<float>::quiet_NaN();
    Sample lastCosine {};

private:
    template <typename Cosine>
    Sample shapeWith (int shapeIndex, Sample x, Cosine&& cosine) const noexcept
    {
        switch (shapeIndex)
        {
            case 0: return softDriveShape (gain, x);
            case 1: return diodeDriveShape (gain, x);
            case 2: return foldDriveShape (gain, x, lastInput, cosine);
            default: return x;
        }
    }

    Sample shapeNext (int shapeIndex, Sample x) noexcept
    {
        return shapeWith (shapeIndex, x, [this] (Sample angle)
        {
            if (! allOf (angle == lastCosineArgument))
            {
                lastCosineArgument = angle;
                lastCosine = fastCos (angle);
            }

            return lastCosine;
        });
    }
};

using DriveStage = BasicDriveStage<float>;
using StereoDriveStage = BasicDriveStage<Lanes>;
} // namespace vantles::engine
