#include "engine/FastMaths.h"
#include "engine/RoundedMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vantles::engine
{
namespace
{
    /** The largest difference of a float function from the double-precision reference over a sweep. */
    template <typename Function, typename Reference>
    double largestError (float from, float to, int steps, Function function, Reference reference)
    {
        auto largest = 0.0;

        for (int i = 0; i <= steps; ++i)
        {
            const auto x = from + (to - from) * static_cast<float> (i) / static_cast<float> (steps);
            largest = std::max (largest, std::abs (static_cast<double> (function (x)) - reference (static_cast<double> (x))));
        }

        return largest;
    }

    TEST (FastMathsTest, CosineAndSineAreWithinRoundingOfTheExactValue)
    {
        // Over the oscillators' and the fold's ranges: the only error left is the rounding to float (2^-24 near 1).
        for (const auto range : { 6.3f, 12.6f, 300.0f })
        {
            SCOPED_TRACE ("range " + std::to_string (range));
            const auto cosError = largestError (-range, range, 400001, [] (float x) { return fastCos (x); }, [] (double x) { return std::cos (x); });
            const auto sinError = largestError (-range, range, 400001, [] (float x) { return fastSin (x); }, [] (double x) { return std::sin (x); });
            EXPECT_LE (cosError, 6.0e-8);
            EXPECT_LE (sinError, 6.0e-8);
        }

        EXPECT_EQ (fastCos (0.0f), 1.0f);
        EXPECT_EQ (fastSin (0.0f), 0.0f);
    }

    TEST (FastMathsTest, PowersOfTwoAreWithinRoundingOfTheExactValue)
    {
        for (int i = -4000; i <= 4000; ++i)
        {
            const auto x = static_cast<double> (i) * 0.0123456789;
            ASSERT_NEAR (exp2Double (x) / std::exp2 (x), 1.0, 1.0e-13) << "x " << x;
        }

        const auto relative = [] (float x) { return static_cast<double> (fastExp2 (x)) / std::exp2 (static_cast<double> (x)); };
        EXPECT_LE (largestError (-30.0f, 30.0f, 100001, relative, [] (double) { return 1.0; }), 6.0e-8);

        EXPECT_EQ (fastExp2 (0.0f), 1.0f);
        EXPECT_EQ (fastExp2 (10.0f), 1024.0f);
        EXPECT_EQ (fastPowFromLog2 (3.321928094887362, 2.0f), 100.0f);
        EXPECT_EQ (exp2Double (-5000.0), std::exp2 (-1022.0)) << "held within the normal range";
    }

    TEST (FastMathsTest, SmallPowersOfTwoAreTheFullKernelsBitForBit)
    {
        // Every 997th float from zero to twice the near-zero limit, each sign, and the limit's edges; the right lane
        // half as large again, so that some samples have one lane inside the limit and one outside.
        const auto sameBits = [] (double a, double b) { return std::memcmp (&a, &b, sizeof (a)) == 0; };
        std::vector<float> magnitudes { 0.0f, std::nextafter (exp2NearZeroLimit, 0.0f), exp2NearZeroLimit,
                                        std::nextafter (exp2NearZeroLimit, 1.0f) };

        for (std::uint32_t bits = 1; bits < 0x3d000000u; bits += 997)
        {
            float x;
            std::memcpy (&x, &bits, sizeof (x));
            magnitudes.push_back (x);
        }

        for (const auto m : magnitudes)
        {
            for (const auto x : { m, -m })
            {
                const auto d = static_cast<double> (x);

                if (magnitude (x) <= exp2NearZeroLimit)
                {
                    ASSERT_TRUE (sameBits (exp2NearZero (d), exp2Double (d))) << "x " << x;
                }

                const auto right = 1.5f * x;
                const auto lanes = fastExp2OfSmall (stereo (x, right));
                ASSERT_EQ (fastExp2OfSmall (x), fastExp2 (x)) << "x " << x;
                ASSERT_EQ (lanes[leftLane], fastExp2 (x)) << "x " << x;
                ASSERT_EQ (lanes[rightLane], fastExp2 (right)) << "x " << x;
            }
        }
    }

    TEST (FastMathsTest, TanhIsWithinTwoUlpOfTheExactValue)
    {
        // Every 61st float from the smallest up to the saturation and beyond, each sign.
        std::int64_t worst = 0;

        for (std::uint32_t bits = 0; bits < 0x41200000u; bits += 61)
        {
            float x;
            std::memcpy (&x, &bits, sizeof (x));

            for (const auto value : { x, -x })
            {
                const auto exact = static_cast<float> (std::tanh (static_cast<double> (value)));
                const auto approximate = fastTanh (value);
                std::int32_t a, b;
                std::memcpy (&a, &approximate, sizeof (a));
                std::memcpy (&b, &exact, sizeof (b));
                worst = std::max (worst, std::abs (static_cast<std::int64_t> (a) - b));
            }
        }

        EXPECT_LE (worst, 2);
        EXPECT_EQ (fastTanh (0.0f), 0.0f);
        EXPECT_EQ (fastTanh (9.1f), 1.0f);
        EXPECT_EQ (fastTanh (-1.0e30f), -1.0f);
    }
    std::int64_t ulpDistance (float a, float b)
    {
        std::int32_t x, y;
        std::memcpy (&x, &a, sizeof (x));
        std::memcpy (&y, &b, sizeof (y));
        return std::abs (static_cast<std::int64_t> (x) - y);
    }

    TEST (FastMathsTest, SinglePrecisionCosineOfTurnsIsWithinTwoUlp)
    {
        // Phases beyond one turn either way, as the oscillators and the sub pass them. Near the zeros of the cosine,
        // where an ulp shrinks without end, the error is held to the float rounding near 1 instead.
        std::int64_t worst = 0;
        auto worstNearZero = 0.0;

        for (int i = 0; i <= 800000; ++i)
        {
            const auto t = -2.0f + 4.0f * static_cast<float> (i) / 800000.0f;
            const auto exact = std::cos (6.283185307179586 * static_cast<double> (t));
            const auto value = fastCosOfTurns (t);

            if (std::abs (exact) >= 0.0625)
                worst = std::max (worst, ulpDistance (value, static_cast<float> (exact)));
            else
                worstNearZero = std::max (worstNearZero, std::abs (static_cast<double> (value) - exact));

            ASSERT_EQ (fastSinOfTurns (t + 0.25f), fastCosOfTurns (t + 0.25f - 0.25f));
        }

        EXPECT_LE (worst, 2);
        EXPECT_LE (worstNearZero, 6.0e-8);
        EXPECT_EQ (fastCosOfTurns (0.0f), 1.0f);
        EXPECT_EQ (fastCosOfTurns (0.5f), -1.0f);
        EXPECT_EQ (fastSinOfTurns (0.0f), 0.0f);
    }

    TEST (FastMathsTest, EveryLaneOfAKernelIsItsScalarValue)
    {
        // The lanes run the scalar kernels' operations side by side, so each lane must be the scalar value exactly.
        for (int i = 0; i <= 20000; ++i)
        {
            const auto left = -12.0f + 24.0f * static_cast<float> (i) / 20000.0f;
            const auto right = 0.37f - 0.5f * left;
            const auto x = stereo (left, right);

            for (const auto lane : { 0, 1, 2, 3 })
            {
                const auto scalar = lane % 2 == leftLane ? left : right;
                SCOPED_TRACE (testing::Message() << "x " << scalar << " lane " << lane);
                ASSERT_EQ (fastCos (x)[lane], fastCos (scalar));
                ASSERT_EQ (fastSin (x)[lane], fastSin (scalar));
                ASSERT_EQ (fastTanh (x)[lane], fastTanh (scalar));
                ASSERT_EQ (roundedTanh (x)[lane], roundedTanh (scalar));
                ASSERT_EQ (fastExp2 (x)[lane], fastExp2 (scalar));
                ASSERT_EQ (fastExp (x)[lane], fastExp (scalar));
                ASSERT_EQ (fastCosOfTurns (x)[lane], fastCosOfTurns (scalar));
                ASSERT_EQ (floorLanes (x)[lane], std::floor (scalar));
                ASSERT_LE (ulpDistance (fastExp (scalar), std::exp (scalar)), 1);
            }
        }
    }
} // namespace
} // namespace vantles::engine
