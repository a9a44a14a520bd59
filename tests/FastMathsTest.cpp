#include "engine/FastMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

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
            const auto cosError = largestError (-range, range, 400001, fastCos, [] (double x) { return std::cos (x); });
            const auto sinError = largestError (-range, range, 400001, fastSin, [] (double x) { return std::sin (x); });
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
} // namespace
} // namespace vantles::engine
