#pragma once

#include <juce_core/juce_core.h>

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
    const auto load = (float) (elapsedSeconds / blockSeconds * 100.0);
    return average + (load - average) * cpuLoadCoefficient (blockSeconds);
}
} // namespace vantles
