#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

namespace vantles
{
/** Weight of one block in the running CPU figure: its own duration in seconds, kept within 0.005 to 0.5,
    which gives the average a time constant of about one second. */
inline float cpuLoadCoefficient (double blockSeconds) noexcept
{
    return juce::jlimit (0.005f, 0.5f, (float) blockSeconds);
}

/** Moves the average toward the share of the block's duration that processing it took, in percent. */
inline float nextCpuLoadPercent (float average, double elapsedSeconds, double blockSeconds) noexcept
{
    const auto load = elapsedSeconds / blockSeconds * 100.0;

    // A load beyond float's range (a block at a rate no device runs at) would stay in the average for good.
    if (! (std::abs (load) <= std::numeric_limits<float>::max()))
        return average;

    return average + ((float) load - average) * cpuLoadCoefficient (blockSeconds);
}
} // namespace vantles
