/*
 * Checks the phase-distortion waveforms against closed-form shapes, plus amount clamping, silence
 * for unknown shape indices, the per-shape loudness gains and the polyBLEP step correction. The
 * scalar pdWaveform is the reference for the later tests. The stereo lane form, pdWaveformRun and
 * each compiled copy of the run kernels must reproduce it bit for bit, sample by sample. Resonance
 * is 16 in every call, the same factor the resonant shapes' full-distortion formulas hard-code.
 */
#include "engine/PdWaveform.h"

#include "engine/FastMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace vantles::engine
{
namespace
{
    constexpr double twoPi = 6.283185307179586;
    // Must stay equal to the 16.0 written into the res shapes' full-distortion formulas below;
    // changing one without the other breaks those cases.
    constexpr float resonance = 16.0f;

    // Fractional part, wrapped into [0, 1) by floor even for negatives, e.g. cycles(1.5) = 0.5 and
    // cycles(-0.25) = 0.75; it folds 2p and 16p back into a single cycle.
    double cycles (double x)
    {
        return x - std::floor (x);
    }

    // One row of the shape table: name labels the trace, wave is the pdWaveform index 0 to 8,
    // amount the distortion and expected the double-precision closed form at the same phase.
    struct ShapeCase
    {
        const char* name;
        int wave;
        float amount;
        std::function<double (double)> expected;
    };

    // Closed forms of each waveform at no distortion and at full distortion (DCW 1, resonance 16).
    const ShapeCase shapeCases[] = {
        {"saw 0", 0, 0.0f, [] (double p) { return std::cos (twoPi * p); }},
        {"square 0", 1, 0.0f, [] (double p) { return std::cos (twoPi * p); }},
        {"pulse 0", 2, 0.0f, [] (double p) { return std::cos (twoPi * p); }},
        {"sinepulse 0", 3, 0.0f, [] (double p) { return std::cos (2.0 * twoPi * p); }},
        {"halfsine 0", 4, 0.0f, [] (double p) { return std::cos (twoPi * p); }},
        {"ressaw 0", 5, 0.0f, [] (double p) { return 1.0 - (1.0 - std::cos (twoPi * p)) * (1.0 - p); }},
        {"restriangle 0", 6, 0.0f,
         [] (double p)
         { return 2.0 * (p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p) * (0.5 * std::cos (twoPi * p) + 0.5) - 1.0; }},
        {"restrapezoid 0", 7, 0.0f, [] (double p) { return std::sin (twoPi * p) * std::min (2.0 * (1.0 - p), 1.0); }},
        {"pwm 0", 8, 0.0f, [] (double p) { return p < 0.5 ? 1.0 : -1.0; }},
        {"saw 1", 0, 1.0f,
         [] (double p) { return std::cos (twoPi * (p + std::min (49.0 * p, 49.0 / 99.0 * (1.0 - p)))); }},
        {"square 1", 1, 1.0f,
         [] (double p)
         {
             // s runs through a full cycle twice per period, so each half of the square gets its
             // own pass.
             const auto s = cycles (2.0 * p);
             // min picks s for s below 0.999, so the argument stays at 0 and the level is held. In
             // the last thousandth, 999(1 − s) wins and the argument sweeps from 0 to 1, half a
             // turn. The added 1 in the second half moves the held level from cos 0 to cos π.
             return std::cos (0.5 * twoPi * (s - std::min (999.0 * (1.0 - s), s) + (p >= 0.5 ? 1.0 : 0.0)));
         }},
        {"pulse 1", 2, 1.0f, [] (double p) { return std::cos (twoPi * (p - std::min (99.0 * (1.0 - p), p))); }},
        {"sinepulse 1", 3, 1.0f,
         [] (double p) { return std::cos (2.0 * twoPi * (p + std::min (49.0 * p, 49.0 / 99.0 * (1.0 - p)))); }},
        {"halfsine 1", 4, 1.0f,
         [] (double p) { return std::cos (twoPi * (p < 0.5 ? p : std::min (0.5 + (p - 0.5) * 50.0, 1.0))); }},
        {"ressaw 1", 5, 1.0f, [] (double p) { return 1.0 - (1.0 - std::cos (twoPi * cycles (16.0 * p))) * (1.0 - p); }},
        {"restriangle 1", 6, 1.0f,
         [] (double p)
         { return 2.0 * (p < 0.5 ? 2.0 * p : 2.0 - 2.0 * p) * (0.5 * std::cos (twoPi * 16.0 * p) + 0.5) - 1.0; }},
        {"restrapezoid 1", 7, 1.0f,
         [] (double p) { return std::sin (twoPi * 16.0 * p) * std::min (2.0 * (1.0 - p), 1.0); }},
        {"pwm 1", 8, 1.0f, [] (double p) { return p < 0.5 ? 1.0 : -1.0; }},
    };

    // 256 evenly spaced phases in [0, 1) per case; the float result must match the double formula
    // within 5e-5, and the nested traces name the failing shape and phase.
    TEST (PdWaveformTest, ShapesAtNoAndFullDistortionFollowTheirFormulas)
    {
        for (const auto& c : shapeCases)
        {
            SCOPED_TRACE (c.name);

            for (int i = 0; i < 256; ++i)
            {
                const auto p = static_cast<float> (i) / 256.0f;
                SCOPED_TRACE (p);
                EXPECT_NEAR (pdWaveform (c.wave, p, c.amount, resonance), c.expected (p), 5.0e-5);
            }
        }
    }

    // Saw 1 at p = 0.01: min(49 × 0.01, 49/99 × 0.99) = 0.49, so the argument is 0.5 turn and cos
    // gives −1.
    TEST (PdWaveformTest, FullDistortionBendsTheCycleWhereTheShapeSaysSo)
    {
        // The saw reaches its half cycle after 1 % of the period; the square holds each level until the last moment.
        EXPECT_NEAR (pdWaveform (0, 0.01f, 1.0f, resonance), -1.0f, 1.0e-5f);
        // Square 1 at p = 0.25 folds to s = 0.5, the argument is 0 and the value 1; at p = 0.75 s
        // is again 0.5, but the extra turn for the second half gives cos π = −1.
        EXPECT_NEAR (pdWaveform (1, 0.25f, 1.0f, resonance), 1.0f, 1.0e-5f);
        EXPECT_NEAR (pdWaveform (1, 0.75f, 1.0f, resonance), -1.0f, 1.0e-5f);
    }

    // Exact equality, not a tolerance: −0.7 must give bit for bit the amount-0 output and 3.0 the
    // amount-1 output, for all nine shapes at 64 phases.
    TEST (PdWaveformTest, AmountOutsideTheRangeActsAsItsNearestEnd)
    {
        for (int wave = 0; wave < 9; ++wave)
        {
            SCOPED_TRACE (wave);

            for (int i = 0; i < 64; ++i)
            {
                const auto p = static_cast<float> (i) / 64.0f;
                EXPECT_EQ (pdWaveform (wave, p, -0.7f, resonance), pdWaveform (wave, p, 0.0f, resonance));
                EXPECT_EQ (pdWaveform (wave, p, 3.0f, resonance), pdWaveform (wave, p, 1.0f, resonance));
            }
        }
    }

    TEST (PdWaveformTest, UnknownWaveformIsSilent)
    {
        // Indices just outside 0 to 8 on both sides and one far beyond; each must give exactly 0
        // at every phase, even with a mid-range amount.
        for (const auto wave : {-1, 9, 42})
        {
            SCOPED_TRACE (wave);

            for (int i = 0; i < 64; ++i)
                EXPECT_EQ (pdWaveform (wave, static_cast<float> (i) / 64.0f, 0.5f, resonance), 0.0f);
        }
    }

    TEST (PdWaveformTest, NormalisationGainsMatchLoudnessToTheFullSaw)
    {
        const float expected[] = {1.000f, 0.707f, 0.709f, 1.000f, 0.819f, 1.000f, 0.998f, 1.225f, 0.707f};
        // Read as an array of nine floats, indexed by shape.
        const auto* gains = waveNormalisationGains();

        for (int wave = 0; wave < 9; ++wave)
        {
            SCOPED_TRACE (wave);
            EXPECT_NEAR (gains[wave], expected[wave], 0.0005f);
        }

        // A second call must return the same pointer, not a new array each time.
        EXPECT_EQ (waveNormalisationGains(), gains);
    }

    TEST (PdWaveformTest, PolyBlepResidual)
    {
        struct Case
        {
            float t, dt, expected;
        };

        // Expected values are odd around the step: half a sample after it gives −0.25 and half a
        // sample before it gives +0.25.
        const Case cases[] = {
            {0.0f, 0.0f, 0.0f},      // no step size, no correction
            {0.5f, -0.1f, 0.0f},     // nor for a negative one
            {0.0f, 0.01f, -1.0f},    // right at the step
            {0.005f, 0.01f, -0.25f}, // half a sample after it
            {0.995f, 0.01f, 0.25f},  // half a sample before it
            {0.5f, 0.01f, 0.0f},     // far from it
            {0.01f, 0.01f, 0.0f},    // a whole sample after it
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "t " << c.t << " dt " << c.dt);
            EXPECT_NEAR (polyBlep (c.t, c.dt), c.expected, 1.0e-5f);
        }
    }

    TEST (PdWaveformTest, EachLaneAndEachSampleOfARunIsTheWaveform)
    {
        // What the oscillators use: the waveform for a pair lane by lane, and for a run of samples several at once (a
        // run whose length is not a multiple of the lane width, so that both ways through it are taken).
        constexpr int length = 2003;
        // Shared by all shapes; phases and amounts are refilled on each pass and values is
        // overwritten by the run.
        std::vector<float> phases (length), amounts (length), values (length);

        // From −1 to 9, so both unknown indices next to the valid range also go through the lane
        // and run forms.
        for (int wave = -1; wave < 10; ++wave)
        {
            SCOPED_TRACE (wave);

            for (int i = 0; i < length; ++i)
            {
                // p reaches 2002/2000 = 1.001, so the lane form also sees phases just past one
                // cycle; q falls from 1 to about 0.4995.
                const auto p = static_cast<float> (i) / 2000.0f;
                const auto q = 1.0f - p * 0.5f;
                // The left amount steps 0, 0.1 … 1.0 while the right stays 0.3, so the two lanes
                // differ and swapped lanes would fail.
                const auto amount = stereo (static_cast<float> (i % 11) / 10.0f, 0.3f);
                const auto lanes = pdWaveform (wave, stereo (p, q), amount, resonance);
                // ASSERT_EQ stops at the first mismatch, which keeps the output short over 2003
                // samples × 11 shapes.
                ASSERT_EQ (lanes[leftLane], pdWaveform (wave, p, amount[leftLane], resonance)) << p;
                ASSERT_EQ (lanes[rightLane], pdWaveform (wave, q, amount[rightLane], resonance)) << q;

                // fmod keeps run phases in [0, 1).
                phases[static_cast<size_t> (i)] = std::fmod (p * 3.7f, 1.0f);
                // Amounts run from −0.1 to 1.1, so both clamping ends pass through the run path.
                amounts[static_cast<size_t> (i)] = static_cast<float> (i % 13) / 10.0f - 0.1f;
            }

            pdWaveformRun (wave, phases.data(), amounts.data(), resonance, values.data(), length);

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (values[i], pdWaveform (wave, phases[i], amounts[i], resonance)) << i;
        }
    }

    TEST (PdWaveformTest, EveryCompiledCopyOfTheRunKernelsGivesEachSampleItsOwnValue)
    {
        // The baseline copy runs wherever the AVX2 one cannot; both must give what the per-sample forms give.
        std::vector<const RunKernels*> copies { &baselineRunKernels() };

        // wideRunKernels returns null without AVX2; the test then checks the baseline alone and
        // prints a note instead of failing.
        if (wideRunKernels() != nullptr)
            copies.push_back (wideRunKernels());
        else
            std::printf ("This processor has no AVX2: only the baseline copy was tested.\n");

        constexpr int length = 1003;
        std::vector<float> phases (length), amounts (length), increments (length), widths (length), values (length);

        for (size_t i = 0; i < static_cast<size_t> (length); ++i)
        {
            const auto x = static_cast<float> (i);
            phases[i] = std::fmod (x * 0.0137f, 1.0f);
            amounts[i] = std::fmod (x * 0.071f, 1.2f) - 0.1f;
            // Every third increment is negative and magnitudes range from 0.001 to about 0.2, so
            // the pulse kernel sees both phase directions.
            increments[i] = (i % 3 == 0 ? -1.0f : 1.0f) * (0.001f + std::fmod (x * 0.0031f, 0.2f));
            // Widths stay within 0.05 to 0.95, a spread of duty cycles.
            widths[i] = 0.05f + std::fmod (x * 0.013f, 0.9f);
        }

        for (const auto* copy : copies)
        {
            // The label comes from comparing the pointer with the baseline copy.
            SCOPED_TRACE (copy == &baselineRunKernels() ? "baseline" : "AVX2");

            // Only the valid indices here; the unknown ones were covered through pdWaveformRun
            // above.
            for (int wave = 0; wave < 9; ++wave)
            {
                SCOPED_TRACE (wave);
                // Each kernel call overwrites values, so every check loop runs before the next
                // call reuses the buffer.
                copy->waveform (wave, phases.data(), amounts.data(), resonance, values.data(), length);

                for (size_t i = 0; i < values.size(); ++i)
                    ASSERT_EQ (values[i], pdWaveform (wave, phases[i], amounts[i], resonance)) << i;
            }

            copy->sineOfTurns (phases.data(), values.data(), length);

            // The sine kernel must equal fastSinOfTurns exactly, sample by sample.
            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (values[i], fastSinOfTurns (phases[i])) << i;

            copy->bandLimitedPulse (phases.data(), increments.data(), widths.data(), values.data(), length);

            for (size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ (values[i], bandLimitedPulse (phases[i], increments[i], widths[i])) << i;
        }
    }
} // namespace
} // namespace vantles::engine
