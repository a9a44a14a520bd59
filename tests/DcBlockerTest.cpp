/*
 * Checks that the stereo DC blocker's in-place run form gives, bit for bit, the same samples and
 * filter memories as calling it one sample at a time. Both copies are prepared alike and fed the
 * same offset sine signal on four lanes.
 */
#include "engine/DcBlocker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using vantles::engine::Lanes;
using vantles::engine::StereoDcBlocker;

TEST (DcBlocker, RunFormMatchesTheSampleForm)
{
    StereoDcBlocker perSample, perRun;
    perSample.prepare (48000.0, 10.0f);
    perRun.prepare (48000.0, 10.0f);

    std::vector<Lanes> samples (1000);

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto x = 0.5f + std::sin (0.05f * (float) i);
        samples[i] = Lanes { x, -x, 2.0f * x, 0.25f };
    }

    auto expected = samples;

    for (auto& x : expected)
        x = perSample.process (x);

    // Runs of several lengths, so that the memories carry over from one run to the next.
    for (size_t start = 0, length = 1; start < samples.size(); start += length, length = length * 3 % 97 + 1)
        perRun.process (samples.data() + start, (int) std::min (length, samples.size() - start));

    // memcmp demands identical bits rather than near values. The run form overwrote samples in
    // place.
    ASSERT_EQ (std::memcmp (samples.data(), expected.data(), samples.size() * sizeof (Lanes)), 0);

    for (int lane = 0; lane < 4; ++lane)
    {
        // The carried memories must match as well, or the next block would start from a different
        // state.
        EXPECT_EQ (perRun.lastInput[lane], perSample.lastInput[lane]);
        EXPECT_EQ (perRun.lastOutput[lane], perSample.lastOutput[lane]);
    }
}
