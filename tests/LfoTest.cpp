/*
 * Tests the engine `Lfo` and the sync division lookup. `preparedLfo` returns an LFO prepared at 48
 * kHz. Each test sets it either through `update(rate, division position, shape, sync, phase
 * degrees)` or by writing public fields such as `shape` and `bpm` directly, then reads
 * `nextValue`, `phase`, `increment` or the sample-and-hold state. The sample-and-hold checks
 * replay the LFO's random stream with a local copy of the 48-bit generator state, through `draw`.
 */
#include "engine/Lfo.h"

#include "engine/Lcg48.h"
#include "engine/LfoSync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vantles::engine
{
namespace
{
    constexpr double hostRate = 48000.0;
    constexpr int sampleAndHold = 3;

    Lfo preparedLfo()
    {
        Lfo lfo;
        lfo.prepare (hostRate);
        return lfo;
    }

    float normalisedPositionOf (int divisionIndex)
    {
        return static_cast<float> (divisionIndex) / 9.0f;
    }

    // Advances the copied state the same way the LFO does and maps the draw onto the LFO's output
    // range.
    float draw (std::uint64_t& state)
    {
        return 2.0f * nextUniform48 (state) - 1.0f;
    }

    // A triangle rises from −1 at phase 0 to +1 at phase 0.5, so just before the wrap at 0.999 it
    // is nearly −1. The unknown shape 7 outputs 0.
    TEST (LfoTest, ShapesAtKeyPointsOfTheCycle)
    {
        struct Case
        {
            int shape;
            float z, expected;
        };

        const Case cases[] = {
            {0, 0.0f, 0.0f},      {0, 0.25f, 1.0f}, {0, 0.75f, -1.0f},                    // sin
            {1, 0.0f, -1.0f},     {1, 0.25f, 0.0f}, {1, 0.5f, 1.0f},   {1, 0.75f, 0.0f},  // tri
            {1, 0.999f, -0.996f},                                                         // tri, just before the wrap
            {2, 0.0f, 1.0f},      {2, 0.49f, 1.0f}, {2, 0.5f, -1.0f},  {2, 0.99f, -1.0f}, // sqr
            {7, 0.3f, 0.0f},                                                              // unknown
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "shape " << c.shape << " z " << c.z);
            auto lfo = preparedLfo();
            lfo.shape = c.shape;
            lfo.resetPhase (c.z);
            EXPECT_NEAR (lfo.nextValue(), c.expected, 1.0e-5f);
        }
    }

    // 90 degrees becomes a phase offset of 0.25. −180 degrees shifts the triangle by half a cycle,
    // so at phase 0 it reads its peak of 1.
    TEST (LfoTest, PhaseOffsetShiftsTheCycle)
    {
        auto lfo = preparedLfo();
        lfo.update (1.0f, 0.5f, 1, false, 90.0f);
        EXPECT_NEAR (lfo.phaseOffset, 0.25f, 1.0e-7f);
        EXPECT_NEAR (lfo.nextValue(), 0.0f, 1.0e-5f); // triangle a quarter cycle on

        lfo.update (1.0f, 0.5f, 1, false, -180.0f);
        lfo.resetPhase (0.0f);
        EXPECT_NEAR (lfo.nextValue(), 1.0f, 1.0e-5f);
    }

    // Free rates are clamped between 0.001 Hz and 200 Hz, and the increment is the clamped rate
    // divided by the sample rate.
    TEST (LfoTest, FreeRateIsHeldWithinItsLimits)
    {
        struct Case
        {
            float requested, expected;
        };

        const Case cases[] = {{5.0f, 5.0f}, {0.0f, 0.001f}, {-3.0f, 0.001f}, {200.0f, 200.0f}, {1000.0f, 200.0f}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.requested);
            auto lfo = preparedLfo();
            lfo.update (c.requested, 0.5f, 0, false, 0.0f);
            EXPECT_EQ (lfo.rateHz, c.expected);
            EXPECT_FLOAT_EQ (lfo.increment * static_cast<float> (hostRate), c.expected);
        }
    }

    // Cycles per second equal bpm / 60 divided by the division's beats. For example, division 9
    // (0.125 beats) at 90 BPM gives 1.5 / 0.125 = 12.
    TEST (LfoTest, SynchronisedRateFollowsTempoAndDivision)
    {
        struct Case
        {
            int division;
            float bpm, cyclesPerSecond;
        };

        const Case cases[] = {{3, 120.0f, 2.0f}, {0, 120.0f, 0.5f}, {9, 90.0f, 12.0f}, {5, 60.0f, 2.0f}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (lfoSyncDivisions[static_cast<std::size_t> (c.division)].label);
            auto lfo = preparedLfo();
            lfo.bpm = c.bpm;
            // A modulated free rate far away must not move the division.
            lfo.update (150.0f, normalisedPositionOf (c.division), 1, true, 0.0f);
            EXPECT_FLOAT_EQ (lfo.increment * static_cast<float> (hostRate), c.cyclesPerSecond);

            int cycles = 0;

            // Counts phase wraps over two seconds of samples and allows one cycle of rounding
            // either way.
            for (int i = 0; i < static_cast<int> (hostRate) * 2; ++i)
            {
                const auto before = lfo.phase;
                lfo.nextValue();
                cycles += lfo.phase < before ? 1 : 0;
            }

            EXPECT_NEAR (cycles, 2.0f * c.cyclesPerSecond, 1.0f);
        }
    }

    // Writing `bpm` alone leaves the increment at its old value; `updateIncrement` must run. At 60
    // BPM a 1/4 division gives 1 Hz.
    TEST (LfoTest, TempoChangeNeedsAnIncrementUpdate)
    {
        auto lfo = preparedLfo();
        lfo.update (1.0f, normalisedPositionOf (3), 0, true, 0.0f);
        lfo.bpm = 60.0f;
        lfo.updateIncrement();
        EXPECT_FLOAT_EQ (lfo.increment * static_cast<float> (hostRate), 1.0f);
    }

    // The index is the position times 9, rounded half away from zero. For example, 0.05 gives 0.45
    // and rounds to 0, 0.06 gives 0.54 and rounds to 1, and 0.5 gives 4.5 and rounds to 5. Values
    // outside 0 to 9 are clamped, and NaN gives 0.
    TEST (LfoTest, DivisionLookupRoundsHalfAwayFromZeroAndClamps)
    {
        struct Case
        {
            float normalised;
            int index;
        };

        const Case cases[] = {
            {0.0f, 0},  {1.0f, 9},        {-0.5f, 0},
            {7.0f, 9},  {0.5f, 5},        {0.05f, 0},
            {0.06f, 1}, {1.0f / 3.0f, 3}, {std::numeric_limits<float>::quiet_NaN(), 0},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.normalised);
            EXPECT_EQ (lfoSyncDivisionIndex (c.normalised), c.index);
            EXPECT_EQ (lfoSyncBeats (c.normalised), lfoSyncDivisions[static_cast<std::size_t> (c.index)].beats);
        }

        EXPECT_EQ (lfoSyncBeats (0.0f), 4.0f);
        EXPECT_EQ (lfoSyncBeats (1.0f), 0.125f);
        EXPECT_EQ (lfoSyncBeats (0.5f), 0.5f);
        EXPECT_EQ (std::string (lfoSyncDivisions[5].label), "1/8");
    }

    // Selecting sample-and-hold draws a value at once. Updating again with the same shape does not
    // draw again, and neither does switching away. Switching back draws. `resetPhase` wraps the
    // phase into one cycle and draws if the shape is sample-and-hold, but clears the held value
    // without drawing for any other shape.
    TEST (LfoTest, SampleAndHoldDrawsOnSelectionAndAtEveryWrap)
    {
        auto lfo = preparedLfo();
        ASSERT_EQ (lfo.randomState, 0x010F010Fu);

        std::uint64_t expectedState = 0x010F010F;
        lfo.update (200.0f, 0.5f, sampleAndHold, false, 0.0f);
        const auto first = draw (expectedState);
        EXPECT_EQ (lfo.sampleAndHoldValue, first);

        // The wrap happens during a sample whose value is still the old one; the new value follows.
        for (auto wrapped = false; !wrapped;)
        {
            const auto before = lfo.phase;
            ASSERT_EQ (lfo.nextValue(), first);
            wrapped = lfo.phase < before;
        }

        const auto second = draw (expectedState);
        EXPECT_EQ (lfo.nextValue(), second);

        lfo.update (200.0f, 0.5f, sampleAndHold, false, 0.0f);
        EXPECT_EQ (lfo.sampleAndHoldValue, second);

        lfo.update (200.0f, 0.5f, 0, false, 0.0f);
        EXPECT_EQ (lfo.sampleAndHoldValue, second);

        lfo.update (200.0f, 0.5f, sampleAndHold, false, 0.0f);
        EXPECT_EQ (lfo.sampleAndHoldValue, draw (expectedState));

        lfo.resetPhase (2.25f);
        EXPECT_FLOAT_EQ (lfo.phase, 0.25f);
        EXPECT_EQ (lfo.sampleAndHoldValue, draw (expectedState));

        lfo.update (200.0f, 0.5f, 1, false, 0.0f);
        lfo.resetPhase (0.0f);
        EXPECT_EQ (lfo.sampleAndHoldValue, 0.0f);
        EXPECT_EQ (lfo.randomState, expectedState);
    }

    // `prepare` restarts the phase, the held value and the random state but keeps the rate set
    // earlier, recomputing the increment for the new sample rate. A sample rate of 0 yields zero
    // for both the inverse and the increment.
    TEST (LfoTest, PrepareRestartsTheCycleAndKeepsTheSettings)
    {
        Lfo lfo;
        lfo.update (4.0f, 0.5f, 3, false, 0.0f);
        for (int i = 0; i < 1000; ++i)
            lfo.nextValue();

        lfo.prepare (hostRate);
        EXPECT_EQ (lfo.phase, 0.0f);
        EXPECT_EQ (lfo.sampleAndHoldValue, 0.0f);
        EXPECT_EQ (lfo.randomState, 0x010F010Fu);
        EXPECT_EQ (lfo.inverseSampleRate, static_cast<float> (1.0 / hostRate));
        EXPECT_FLOAT_EQ (lfo.increment * static_cast<float> (hostRate), 4.0f);

        lfo.prepare (0.0);
        EXPECT_EQ (lfo.inverseSampleRate, 0.0f);
        EXPECT_EQ (lfo.increment, 0.0f);
    }

    // `advance` must keep phase, held value and random state identical to `nextValue` for a whole
    // second. The LFO uses sample-and-hold at 7 Hz with a 45-degree offset, so several wraps are
    // covered.
    TEST (LfoTest, AdvancingWithoutTheValueMovesAsNextValueDoes)
    {
        // A sample-and-hold LFO, which also draws at every wrap.
        auto read = preparedLfo();
        read.update (7.0f, 0.5f, 3, false, 45.0f);
        // A copy of the configured LFO, so both start from identical state.
        auto skipped = read;

        for (int i = 0; i < static_cast<int> (hostRate); ++i)
        {
            read.nextValue();
            skipped.advance();
            ASSERT_EQ (skipped.phase, read.phase) << "sample " << i;
            ASSERT_EQ (skipped.sampleAndHoldValue, read.sampleAndHoldValue) << "sample " << i;
            ASSERT_EQ (skipped.randomState, read.randomState) << "sample " << i;
        }
    }
} // namespace
} // namespace vantles::engine
