#pragma once

#include "engine/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vantles::engine
{
/** The double kernels below take a double or a pair of them (DoubleLanes), computing each lane exactly as alone. */
template <typename Double>
inline Double broadcastDouble (double x) noexcept
{
    return Double {} + x;
}

/** The nearest whole number to x (ties to even) for |x| < 2^51, by the round-to-nearest of a double addition:
    cheaper than a library call where the processor has no rounding instruction. */
constexpr double wholeNumberShifter = 6755399441055744.0; // 1.5 * 2^52

template <typename Double>
inline Double nearestWhole (Double x) noexcept
{
    return (x + wholeNumberShifter) - wholeNumberShifter;
}

/** 2^n for a whole n within -1022..1023, built in the exponent bits. */
inline double powerOfTwo (double whole) noexcept
{
    const auto exponentBits = static_cast<std::uint64_t> (static_cast<std::int64_t> (whole) + 1023) << 52;
    double scale;
    std::memcpy (&scale, &exponentBits, sizeof (scale));
    return scale;
}

inline DoubleLanes powerOfTwo (DoubleLanes whole) noexcept
{
    // Past the shifter the whole number sits in the low bits, which spares a conversion the processor lacks.
    const auto shifted = whole + wholeNumberShifter;
    const auto bits = ((DoubleLaneMask) shifted - (DoubleLaneMask) (DoubleLanes {} + wholeNumberShifter) + 1023) << 52;
    return (DoubleLanes) bits;
}

/** Taylor polynomial c[0] + c[1] x + ... + c[7] x^7 by Estrin's scheme: a shallow tree instead of Horner's chain,
    which matters where the result feeds back (the filters' tanh) and the latency, not the count, sets the pace. */
template <typename Double>
inline Double estrin8 (const double (&c)[8], Double x) noexcept
{
    const auto x2 = x * x;
    const auto x4 = x2 * x2;
    return ((c[0] + c[1] * x) + x2 * (c[2] + c[3] * x)) + x4 * ((c[4] + c[5] * x) + x2 * (c[6] + c[7] * x));
}

/** The Taylor series of e^f that exp2Double sums, in two parts: to f^7, and from f^8 on (to be scaled by f^8). */
namespace exp2Series
{
    constexpr double ln2 = 0.6931471805599453;
    constexpr double low[] = { 1.0, 1.0, 0.5, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0 };
    constexpr double high[] = { 1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0, 1.0 / 39916800.0, 0.0, 0.0, 0.0, 0.0 };
} // namespace exp2Series

/** 2^x in double precision for x within -1022..1023 (held there), to about 1e-13 relative: the whole part goes into
    the exponent and the Taylor series of e^f to f^11 covers the rest, |f| <= ln 2 / 2. */
template <typename Double>
inline Double exp2Double (Double x) noexcept
{
    using namespace exp2Series;
    const auto clamped = clampLanes (x, broadcastDouble<Double> (-1022.0), broadcastDouble<Double> (1023.0));
    const auto whole = nearestWhole (clamped);
    const auto f = (clamped - whole) * ln2;
    const auto f4 = (f * f) * (f * f);
    const auto p = estrin8 (low, f) + (f4 * f4) * estrin8 (high, f);
    return p * powerOfTwo (whole);
}

/** Where exp2Double's work drops out exactly: for |x| <= 1/64 its whole part is zero (so x is neither held nor
    scaled), and the part from f^8 on, below 1e-20, is less than half an ulp of the rest (above 0.98), so adding it
    rounds back to the rest. */
constexpr float exp2NearZeroLimit = 1.0f / 64.0f;

template <typename Double>
inline Double exp2NearZero (Double x) noexcept
{
    return estrin8 (exp2Series::low, x * exp2Series::ln2);
}

/** cos (2 pi t) in double precision, to about 1e-11: t is reduced to its distance u from the nearest whole turn
    (0..0.5), and cos (2 pi u) = -sin (2 pi (u - 1/4)) comes from the Taylor series of sine to x^15 on ±pi/2. */
template <typename Double>
inline Double cosOfTurns (Double t) noexcept
{
    constexpr double twoPi = 6.283185307179586;
    // sin (x) / x in powers of x^2.
    constexpr double s[] = { 1.0, -1.0 / 6.0, 1.0 / 120.0, -1.0 / 5040.0, 1.0 / 362880.0, -1.0 / 39916800.0,
                             1.0 / 6227020800.0, -1.0 / 1307674368000.0 };

    const auto u = magnitude (t - nearestWhole (t));
    const auto x = (u - 0.25) * twoPi;
    return -x * estrin8 (s, x * x);
}

/** cos of a float angle (radians, |x| < 2^50), within a few 1e-11 before its rounding to float: for the per-sample
    paths, where the library's cosf costs a call and a slower reduction. */
inline float fastCos (float x) noexcept
{
    constexpr double inverseTwoPi = 0.15915494309189535;
    return static_cast<float> (cosOfTurns (static_cast<double> (x) * inverseTwoPi));
}

/** The same for the left and right lanes, each exactly as fastCos would give it. */
inline Lanes fastCos (Lanes x) noexcept
{
    constexpr double inverseTwoPi = 0.15915494309189535;
    return narrow (cosOfTurns (widen (x) * inverseTwoPi));
}

/** sin of a float angle, the same way: sin x = cos (x - pi/2). */
inline float fastSin (float x) noexcept
{
    constexpr double inverseTwoPi = 0.15915494309189535;
    return static_cast<float> (cosOfTurns (static_cast<double> (x) * inverseTwoPi - 0.25));
}

inline Lanes fastSin (Lanes x) noexcept
{
    constexpr double inverseTwoPi = 0.15915494309189535;
    return narrow (cosOfTurns (widen (x) * inverseTwoPi - 0.25));
}

/** cos (2 pi t) of a phase t in turns, in single precision throughout, within one ulp or so: t is split exactly
    into whole quarter turns and a rest r within ±1/8 turn, where the Taylor series of cos (2 pi r) to r^10 or of
    sin (2 pi r) to r^9 (its leading coefficient 2 pi split in two floats) leaves a remainder far below the float
    rounding; the quarter turns pick the series and the sign. For the oscillators, which evaluate it for both sides of
    a pair at once. */
template <typename Value>
inline Value fastCosOfTurns (Value t) noexcept
{
    constexpr float shifter = 12582912.0f; // 1.5 * 2^23: its addition rounds to a whole number
    constexpr float twoPiHigh = 6.28318548f, twoPiLow = -1.7484556e-7f;
    // (2 pi)^n / n! with alternating signs.
    constexpr float s3 = -41.3417022f, s5 = 81.6052493f, s7 = -76.7058598f, s9 = 42.0586939f;
    constexpr float c2 = -19.7392088f, c4 = 64.939394f, c6 = -85.4568172f, c8 = 60.2446414f, c10 = -26.4262568f;

    const auto quarterTurns = (4.0f * t + shifter) - shifter;
    const auto r = t - 0.25f * quarterTurns;
    const auto r2 = r * r;
    const auto sine = r * twoPiHigh + r * (twoPiLow + r2 * (s3 + r2 * (s5 + r2 * (s7 + r2 * s9))));
    const auto cosine = 1.0f + r2 * (c2 + r2 * (c4 + r2 * (c6 + r2 * (c8 + r2 * c10))));

    // Quarter turns 0 to 3 give cos, -sin, -cos, sin of the rest.
    const auto quadrant = toInteger (quarterTurns) & 3;
    const auto value = select ((quadrant & 1) != 0, sine, cosine);
    return select (((quadrant + 1) & 2) != 0, -value, value);
}

/** sin (2 pi t) of a phase in turns, the same way. */
template <typename Value>
inline Value fastSinOfTurns (Value t) noexcept
{
    return fastCosOfTurns (t - 0.25f);
}

/** 2^x of a float, within about 1e-13 relative before its rounding to float. */
inline float fastExp2 (float x) noexcept
{
    return static_cast<float> (exp2Double (static_cast<double> (x)));
}

/** 2^x of the left and right lanes, each exactly as fastExp2 would give it. */
inline Lanes fastExp2 (Lanes x) noexcept
{
    return narrow (exp2Double (widen (x)));
}

/** fastExp2 for the small exponents of a pitch drift, each lane exactly as fastExp2 gives it, but cheaper
    within ±exp2NearZeroLimit. */
inline float fastExp2OfSmall (float x) noexcept
{
    if (magnitude (x) <= exp2NearZeroLimit)
        return static_cast<float> (exp2NearZero (static_cast<double> (x)));

    return fastExp2 (x);
}

inline Lanes fastExp2OfSmall (Lanes x) noexcept
{
    if (allOf (magnitude (x) <= exp2NearZeroLimit))
        return narrow (exp2NearZero (widen (x)));

    return fastExp2 (x);
}

/** base^x for a positive base given by its log2, e.g. 10^x as fastPowFromLog2 (3.321928094887362, x). */
inline float fastPowFromLog2 (double log2OfBase, float x) noexcept
{
    return static_cast<float> (exp2Double (log2OfBase * static_cast<double> (x)));
}

/** e^x of the left and right lanes, or of one float: the exact value rounded to float but for the rarest halfway
    cases, as the library's expf gives it. */
inline Lanes fastExp (Lanes x) noexcept
{
    constexpr double log2OfE = 1.4426950408889634;
    return narrow (exp2Double (log2OfE * widen (x)));
}

inline float fastExp (float x) noexcept
{
    constexpr double log2OfE = 1.4426950408889634;
    return static_cast<float> (exp2Double (log2OfE * static_cast<double> (x)));
}

/** The tanh rational below in double precision, for one value or a pair. */
template <typename Double>
inline Double tanhRational (Double x) noexcept
{
    // Numerator coefficients (odd powers 1..13) and denominator coefficients (even powers 0..6); the two leading
    // ones are equal, so that the slope at zero is exactly 1.
    constexpr double p[] = { 4.89352518554385e-03, 6.37261928875436e-04, 1.48572235717979e-05, 5.12229709037114e-08,
                             -8.60467152213735e-11, 2.00018790482477e-13, -2.76076847742355e-16 };
    constexpr double q[] = { 4.89352518554385e-03, 2.26843463243900e-03, 1.18534705686654e-04, 1.19825839466702e-06 };

    const auto d = clampLanes (x, broadcastDouble<Double> (-9.02), broadcastDouble<Double> (9.02));
    const auto x2 = d * d;
    const auto x4 = x2 * x2;
    const auto x8 = x4 * x4;
    const auto numerator = (p[0] + p[1] * x2) + x4 * (p[2] + p[3] * x2) + x8 * ((p[4] + p[5] * x2) + x4 * p[6]);
    const auto denominator = (q[0] + q[1] * x2) + x4 * (q[2] + q[3] * x2);
    return d * numerator / denominator;
}

/** tanh of a float within 2 ulp (2e-7 relative): a 13/6 odd/even rational minimax fit, evaluated in double by
    Estrin's scheme. Its dependency chain is about half that of an exp and a division, which is what paces the
    ladders, whose tanh sits in the feedback path. Beyond ±9.02 tanh rounds to ±1, where the clamp holds it. */
inline float fastTanh (float x) noexcept
{
    return static_cast<float> (tanhRational (static_cast<double> (x)));
}

/** The same for the left and right lanes, each exactly as fastTanh would give it. */
inline Lanes fastTanh (Lanes x) noexcept
{
    return narrow (tanhRational (widen (x)));
}
} // namespace vantles::engine
