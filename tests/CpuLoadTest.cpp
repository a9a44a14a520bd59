/*
 * Checks the CPU-load smoothing helpers: the coefficient taken from a block's duration, and the
 * step of the running average toward one block's load.
 */
#include "processor/CpuLoad.h"

#include <gtest/gtest.h>

TEST (CpuLoad, CoefficientIsTheBlockDurationWithinLimits)
{
    struct Case
    {
        int samples;
        double rate;
        float expected;
    };

    // 512 / 48000 s gives 0.0106667. 64 samples last 0.00133 s and are raised to the floor of
    // 0.005. One or two seconds are capped at 0.5.
    const Case cases[] = {
        { 512, 48000.0, 0.0106667f },
        { 64, 48000.0, 0.005f },
        { 48000, 48000.0, 0.5f },
        { 96000, 48000.0, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.samples) + " samples");
        EXPECT_NEAR (vantles::cpuLoadCoefficient (c.samples / c.rate), c.expected, 1.0e-6f);
    }
}

TEST (CpuLoad, AverageMovesTowardTheBlockLoad)
{
    // Half a 512-sample block's duration spent processing is a load of 50 percent.
    const auto duration = 512.0 / 48000.0;
    // The block's load is 50 percent, so from 0 the average moves 50 * 0.0106667, about 0.533.
    EXPECT_NEAR (vantles::nextCpuLoadPercent (0.0f, duration * 0.5, duration), 50.0f * 0.0106667f, 1.0e-4f);
    // Processing for a tenth of the block is a 10 percent load, which leaves an average of 10
    // unchanged.
    EXPECT_NEAR (vantles::nextCpuLoadPercent (10.0f, duration * 0.1, duration), 10.0f, 1.0e-4f);
}
