#pragma once

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
/** The weights of the previous and the current signal at one step of an equal-power crossfade. */
struct FadeGains
{
    float previous = 1.0f;
    float current = 0.0f;
};

/** The length in samples of a 5 ms fade at sampleRate, never below one sample. */
inline int fadeLengthSamples (double sampleRate) noexcept
{
    return std::max (1, static_cast<int> (sampleRate * 0.005 + 0.5));
}

/** Weights for a fade of length samples with remaining samples still to go (counted before this step):
    the first step is all previous, the last nearly all current. */
inline FadeGains equalPowerFadeGains (int remaining, int length) noexcept
{
    const auto angle = (1.0f - static_cast<float> (remaining) / static_cast<float> (length)) * 1.5707964f;
    return { std::cos (angle), std::sin (angle) };
}
} // namespace vantles::engine
