#pragma once

#include "engine/FastMaths.h"

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
/** tanh in double precision through an inline exp (about 1e-13 relative), for one value or a pair. */
template <typename Double>
inline Double tanhThroughExp (Double d) noexcept
{
    // Below 2.5e-4 the x^3 / 3 term is under half an ulp of x; the clamp keeps exp finite where tanh is already ±1.
    constexpr double twoOverLn2 = 2.8853900817779268; // e^(2x) = 2^(2x / ln 2)
    const auto e = exp2Double (twoOverLn2 * clampLanes (d, broadcastDouble<Double> (-20.0), broadcastDouble<Double> (20.0)));
    return select (magnitude (d) < 2.5e-4, d, (e - 1.0) / (e + 1.0));
}

/** tanh of a float, exactly rounded: cheaper than the single-precision library tanh (itself up to 2 ulp off) and
    runs several times per oversampled sample. */
inline float roundedTanh (float x) noexcept
{
    return static_cast<float> (tanhThroughExp (static_cast<double> (x)));
}

/** The same for the left and right lanes. */
inline Lanes roundedTanh (Lanes x) noexcept
{
    return narrow (tanhThroughExp (widen (x)));
}

/** tan of an angle within ±0.45 pi (the range of a bilinear prewarp), rounded to float: double-precision sine and
    cosine series, exact to about 1e-10 there, evaluated in a shallow tree; quicker than the library's tan. */
inline float roundedTan (double angle) noexcept
{
    // Taylor coefficients of sin (x) / x and cos (x) in powers of x^2, up to x^14.
    constexpr double s[] = { 1.0, -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0, -1.0 / 39916800.0,
                             1.0 / 6227020800.0, -1.0 / 1307674368000.0 };
    constexpr double c[] = { 1.0, -0.5, 1.0 / 24.0, -1.0 / 720.0, 1.0 / 40320.0, -1.0 / 3628800.0,
                             1.0 / 479001600.0, -1.0 / 87178291200.0 };

    const auto x2 = angle * angle;
    const auto x4 = x2 * x2;
    const auto x8 = x4 * x4;
    const auto sine = (s[0] + s[1] * x2) + x4 * (s[2] + s[3] * x2) + x8 * ((s[4] + s[5] * x2) + x4 * (s[6] + s[7] * x2));
    const auto cosine = (c[0] + c[1] * x2) + x4 * (c[2] + c[3] * x2) + x8 * ((c[4] + c[5] * x2) + x4 * (c[6] + c[7] * x2));
    return static_cast<float> (angle * sine / cosine);
}
} // namespace vantles::engine
