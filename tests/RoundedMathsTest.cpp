#include "engine/RoundedMaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using vantles::engine::roundedTan;
using vantles::engine::roundedTanh;

namespace
{
std::int64_t ulpDistance (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (ia));
    std::memcpy (&ib, &b, sizeof (ib));
    return std::abs (static_cast<std::int64_t> (ia) - ib);
}

// Sweeps a range against the double-precision value rounded to float: only values within about 1e-10 of a halfway
// point between two floats may round the other way.
template <typename Function, typename Reference>
void expectRoundedOverRange (double from, double to, double step, Function function, Reference reference)
{
    SCOPED_TRACE ("from " + std::to_string (from) + " to " + std::to_string (to));
    std::int64_t worst = 0;
    int inexact = 0, count = 0;

    for (auto x = from; x < to; x += step, ++count)
    {
        const auto distance = ulpDistance (function (x), static_cast<float> (reference (x)));
        worst = std::max (worst, distance);
        inexact += distance > 0 ? 1 : 0;
    }

    EXPECT_LE (worst, 1);
    EXPECT_LE (inexact, count / 10000);
}
} // namespace

TEST (RoundedMathsTest, TanhIsTheExactValueRoundedToFloat)
{
    const auto function = [] (double x) { return roundedTanh (static_cast<float> (x)); };
    const auto reference = [] (double x) { return std::tanh (static_cast<double> (static_cast<float> (x))); };

    // The whole musical range, the small-argument switch-over finely, and the saturated ends.
    expectRoundedOverRange (-25.0, 25.0, 1.7e-4, function, reference);
    expectRoundedOverRange (-1.0e-3, 1.0e-3, 3.3e-9, function, reference);
    expectRoundedOverRange (19.0, 21.0, 1.0e-3, function, reference);

    EXPECT_EQ (roundedTanh (0.0f), 0.0f);
    EXPECT_EQ (roundedTanh (1.0e6f), 1.0f);
    EXPECT_EQ (roundedTanh (-1.0e6f), -1.0f);
}

TEST (RoundedMathsTest, TanOverThePrewarpRangeIsRoundedToFloat)
{
    expectRoundedOverRange (1.0e-6, 0.45 * 3.141592653589793, 1.3e-6, roundedTan,
                            [] (double angle) { return std::tan (angle); });
}
