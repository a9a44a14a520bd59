#include "engine/DriveStage.h"

#include "engine/EqualPowerFade.h"
#include "engine/RoundedMaths.h"

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
namespace
{
float softShape (float g, float x) noexcept
{
    // At unity gain the curve is the identity; above it tanh limits the output to ±1/g.
    return g <= 1.000001f ? x : roundedTanh (g * x) / g;
}

float diodeShape (float g, float x) noexcept
{
    // Two Newton steps on y - v + 0.1 (e^(y/Vt) - 0.7 e^(-y/Vt)) = 0 with Vt = 26 mV; the clamp keeps exp finite.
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

float foldShape (float g, float x, float previousX) noexcept
{
    // First-order antiderivative anti-aliasing of 0.7 sin (k x): the mean of the curve between the last two inputs.
    const auto k = (g - 1.0f) * 6.0f + 1.0f;
    const auto a = k * x;
    const auto b = k * previousX;
    const auto difference = a - b;

    if (std::abs (difference) < 0.0001f)
        return 0.7f * std::sin (a);

    return 0.7f * (std::cos (b) - std::cos (a)) / difference;
}
} // namespace

void DriveStage::prepare (double sampleRate) noexcept
{
    lastInput = 0.0f;
    crossfadeLength = fadeLengthSamples (sampleRate);
    crossfadeRemaining = 0;
}

void DriveStage::selectMode (int m) noexcept
{
    if (m == mode)
        return;

    previousMode = mode;
    mode = m;
    crossfadeRemaining = crossfadeLength;
}

void DriveStage::jumpToMode (int m) noexcept
{
    mode = m;
    previousMode = m;
    crossfadeRemaining = 0;
}

float DriveStage::process (float x) noexcept
{
    auto y = shape (mode, x);

    if (crossfadeRemaining > 0)
    {
        const auto gains = equalPowerFadeGains (crossfadeRemaining--, crossfadeLength);
        y = gains.previous * shape (previousMode, x) + gains.current * y;
    }

    lastInput = x;
    return y;
}

float DriveStage::shape (int shapeIndex, float x) const noexcept
{
    switch (shapeIndex)
    {
        case 0: return softShape (gain, x);
        case 1: return diodeShape (gain, x);
        case 2: return foldShape (gain, x, lastInput);
        default: return x;
    }
}
} // namespace vantles::engine
