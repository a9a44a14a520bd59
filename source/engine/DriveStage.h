#pragma once

#include "engine/EqualPowerFade.h"
#include "engine/FastMaths.h"
#include "engine/RoundedMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantles::engine
{
/** The "soft" shape: the identity at unity gain; above it tanh limits the output to ±1/g. */
inline float softDriveShape (float g, float x) noexcept
{
    return g <= 1.000001f ? x : roundedTanh (g * x) / g;
}

/** The "diode" shape: two Newton steps on y - v + 0.1 (e^(y/Vt) - 0.7 e^(-y/Vt)) = 0 with Vt = 26 mV and v = g x / 2;
    the clamp keeps exp finite. */
inline float diodeDriveShape (float g, float x) noexcept
{
    const auto v = 0.5f * g * x;
    auto y = v;

    for (int step = 0; step < 2; ++step)
    {
        const auto e = std::exp (std::clamp (38.461536f * y, -30.0f, 30.0f));
        const auto reverse = 0.7f / e;
        const auto f = y - v + 0.1f * (e - reverse);
        const auto slope = 1.0f + 3.8461537f * (reverse + e);
        y -= f / slope;
    }

    return 2.0f / std::max (g, 1.0f) * y * 0.9f;
}

/** The "fold" shape: first-order antiderivative anti-aliasing of 0.7 sin (k x), the mean of the curve between the
    last two inputs; `cosine` gives cos of its argument, so that a caller can remember the last one. */
template <typename Cosine>
float foldDriveShape (float g, float x, float previousX, Cosine&& cosine) noexcept
{
    const auto k = (g - 1.0f) * 6.0f + 1.0f;
    const auto a = k * x;
    const auto b = k * previousX;
    const auto difference = a - b;

    if (std::abs (difference) < 0.0001f)
        return 0.7f * fastSin (a);

    const auto cosB = cosine (b);
    const auto cosA = cosine (a);
    return 0.7f * (cosB - cosA) / difference;
}

/** The drive stage: a "soft", "diode" or "fold" waveshaper at a gain the engine sets, changing shape with a short
    equal-power crossfade. */
struct DriveStage
{
    /** Clears the input memory and sets the fade to 5 ms at sampleRate, the rate the stage runs at
        (twice the host rate in the engine). */
    void prepare (double sampleRate) noexcept;

    /** Fades to shape m unless it is already current; a change during a fade restarts it from the current shape. */
    void selectMode (int m) noexcept;

    /** Switches to shape m at once with no fade, as a note-on does. */
    void jumpToMode (int m) noexcept;

    /** Shapes one sample, blending in from the previous shape while a change fades. */
    float process (float x) noexcept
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
    float shape (int shapeIndex, float x) const noexcept
    {
        return shapeWith (shapeIndex, x, [] (float angle) { return fastCos (angle); });
    }

    int mode = 0;
    int previousMode = 0;
    float gain = 1.0f;
    float lastInput = 0.0f;
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
    // The fold's last cosine: at a steady gain its argument comes back as the previous input's on the next sample.
    float lastCosineArgument = std::numeric_limits<float>::quiet_NaN();
    float lastCosine = 0.0f;

private:
    template <typename Cosine>
    float shapeWith (int shapeIndex, float x, Cosine&& cosine) const noexcept
    {
        switch (shapeIndex)
        {
            case 0: return softDriveShape (gain, x);
            case 1: return diodeDriveShape (gain, x);
            case 2: return foldDriveShape (gain, x, lastInput, cosine);
            default: return x;
        }
    }

    float shapeNext (int shapeIndex, float x) noexcept
    {
        return shapeWith (shapeIndex, x, [this] (float angle)
        {
            if (! (angle == lastCosineArgument))
            {
                lastCosineArgument = angle;
                lastCosine = fastCos (angle);
            }

            return lastCosine;
        });
    }
};
} // namespace vantles::engine
