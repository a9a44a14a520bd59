#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// The wide lanes are only ever passed between functions inlined into one run kernel (see VANTLES_WIDE_COPY), never
// across a call whose two sides were compiled for different processors, where their passing would differ: the
// compiler's note on that difference does not apply to the files that use them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vantles::engine
{
/** Four floats that run through the same code side by side, one lane each: the left and right side of a pair in
    lanes 0 and 1, repeated in lanes 2 and 3 (so that a test over all four lanes is a test of the two sides). GCC's
    vector extension, so that the arithmetic reads as it would on one float; the baseline x86-64 processor runs it
    as one SSE instruction. Clang knows the extension too, but not GCC's __builtin_shuffle: lanes are rearranged with
    __builtin_shufflevector, which both compilers know (the fuzz targets are built with clang). */
using Lanes = float __attribute__ ((vector_size (16)));

/** Lane by lane comparison results: all bits set where the comparison holds. */
using LaneMask = std::int32_t __attribute__ ((vector_size (16)));

/** Two doubles side by side: the left and right side for the kernels that work in double precision. */
using DoubleLanes = double __attribute__ ((vector_size (16)));
using DoubleLaneMask = std::int64_t __attribute__ ((vector_size (16)));

/** Eight floats for the runs over time: consecutive samples of one signal, or of a left/right pair interleaved.
    One register where the processor has AVX, two on the baseline; the arithmetic per lane is the same either way. */
using WideLanes = float __attribute__ ((vector_size (32)));
using WideLaneMask = std::int32_t __attribute__ ((vector_size (32)));

/** The lanes' sides of a stage pair. */
constexpr int leftLane = 0, rightLane = 1;

/** Every lane holding x. */
inline Lanes broadcast (float x) noexcept
{
    return Lanes { x, x, x, x };
}

/** The left and right value in their lanes. */
inline Lanes stereo (float left, float right) noexcept
{
    return Lanes { left, right, left, right };
}

/** Whether the comparison holds in every lane, or in any lane (for one value, whether it holds). */
inline bool allOf (bool condition) noexcept
{
    return condition;
}

inline bool anyOf (bool condition) noexcept
{
    return condition;
}

/** The lanes' sign bits, lane n in bit n: for a comparison's result, which lanes hold. One instruction where the
    processor has SSE. */
inline int laneBits (LaneMask m) noexcept
{
#if defined(__SSE__)
    return __builtin_ia32_movmskps ((Lanes) m);
#else
    return (m[0] < 0 ? 1 : 0) | (m[1] < 0 ? 2 : 0) | (m[2] < 0 ? 4 : 0) | (m[3] < 0 ? 8 : 0);
#endif
}

inline bool allOf (LaneMask m) noexcept
{
    return laneBits (m) == 0xf;
}

inline bool anyOf (LaneMask m) noexcept
{
    return laneBits (m) != 0;
}

inline bool allOf (WideLaneMask m) noexcept
{
    return (m[0] & m[1] & m[2] & m[3] & m[4] & m[5] & m[6] & m[7]) != 0;
}

/** Whether two values hold the same bits (so that even a zero's sign is the same): a value that comes back with the
    same bits gives the same results. */
template <typename Value>
bool sameBits (Value a, Value b) noexcept
{
    return std::memcmp (&a, &b, sizeof (Value)) == 0;
}

// The scalar forms beside the lane forms, so that one body serves both.

/** a where b does not hold. */
inline bool andNot (bool a, bool b) noexcept
{
    return a && ! b;
}

inline LaneMask andNot (LaneMask a, LaneMask b) noexcept
{
    return a & ~b;
}

inline float select (bool condition, float whenTrue, float whenFalse) noexcept
{
    return condition ? whenTrue : whenFalse;
}

inline Lanes select (LaneMask condition, Lanes whenTrue, Lanes whenFalse) noexcept
{
    return condition ? whenTrue : whenFalse;
}

inline WideLanes select (WideLaneMask condition, WideLanes whenTrue, WideLanes whenFalse) noexcept
{
    return condition ? whenTrue : whenFalse;
}

inline double select (bool condition, double whenTrue, double whenFalse) noexcept
{
    return condition ? whenTrue : whenFalse;
}

inline DoubleLanes select (DoubleLaneMask condition, DoubleLanes whenTrue, DoubleLanes whenFalse) noexcept
{
    return condition ? whenTrue : whenFalse;
}

/** std::min and std::max lane by lane: the first argument unless the other one compares lower (higher). */
template <typename Value>
Value minimum (Value a, Value b) noexcept
{
    return select (b < a, b, a);
}

template <typename Value>
Value maximum (Value a, Value b) noexcept
{
    return select (a < b, b, a);
}

/** std::clamp lane by lane. */
template <typename Value>
Value clampLanes (Value x, Value low, Value high) noexcept
{
    return minimum (maximum (x, low), high);
}

inline float magnitude (float x) noexcept
{
    return std::abs (x);
}

inline Lanes magnitude (Lanes x) noexcept
{
    return (Lanes) ((LaneMask) x & 0x7fffffff);
}

inline WideLanes magnitude (WideLanes x) noexcept
{
    return (WideLanes) ((WideLaneMask) x & 0x7fffffff);
}

inline double magnitude (double x) noexcept
{
    return std::abs (x);
}

inline DoubleLanes magnitude (DoubleLanes x) noexcept
{
    return (DoubleLanes) ((DoubleLaneMask) x & 0x7fffffffffffffffll);
}

/** std::floor lane by lane, for values within ±2^31. */
inline float floorLanes (float x) noexcept
{
    return std::floor (x);
}

inline Lanes floorLanes (Lanes x) noexcept
{
    const auto truncated = __builtin_convertvector (__builtin_convertvector (x, LaneMask), Lanes);
    return select (x < truncated, truncated - 1.0f, truncated);
}

inline WideLanes floorLanes (WideLanes x) noexcept
{
    const auto truncated = __builtin_convertvector (__builtin_convertvector (x, WideLaneMask), WideLanes);
    return select (x < truncated, truncated - 1.0f, truncated);
}

/** Two stereo pairs in one register: the first pair's sides in lanes 0 and 1, the second's in lanes 2 and 3; and
    each pair back out in the usual layout. */
inline Lanes joinPairs (Lanes first, Lanes second) noexcept
{
    return __builtin_shufflevector (first, second, 0, 1, 4, 5);
}

/** The second pairs of two joined registers, joined: lanes 2 and 3 of the first in lanes 0 and 1, and of the second
    in lanes 2 and 3. */
inline Lanes joinSecondPairs (Lanes first, Lanes second) noexcept
{
    return __builtin_shufflevector (first, second, 2, 3, 6, 7);
}

inline Lanes firstPair (Lanes joined) noexcept
{
    return __builtin_shufflevector (joined, joined, 0, 1, 0, 1);
}

inline Lanes secondPair (Lanes joined) noexcept
{
    return __builtin_shufflevector (joined, joined, 2, 3, 2, 3);
}

/** Whole numbers held in floats, converted to integers lane by lane. */
inline std::int32_t toInteger (float x) noexcept
{
    return static_cast<std::int32_t> (x);
}

inline LaneMask toInteger (Lanes x) noexcept
{
    return __builtin_convertvector (x, LaneMask);
}

inline WideLaneMask toInteger (WideLanes x) noexcept
{
    return __builtin_convertvector (x, WideLaneMask);
}

/** The left and right lane widened to double, and back. */
inline DoubleLanes widen (Lanes x) noexcept
{
    return DoubleLanes { x[leftLane], x[rightLane] };
}

inline Lanes narrow (DoubleLanes x) noexcept
{
    return stereo (static_cast<float> (x[0]), static_cast<float> (x[1]));
}

/** Lanes from consecutive floats in memory, and back (Value float: one float). */
template <typename Value>
Value loadLanes (const float* source) noexcept
{
    Value v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

template <typename Value>
void storeLanes (float* destination, Value v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

/** Runs a kernel over the samples of a run: kernel (i, WideLanes {}) for each group of eight from sample i, then
    kernel (i, 0.0f) for each sample left over. The kernel takes the type of its second argument as its value type,
    so that one body serves both and every sample sees the same arithmetic. */
template <typename Kernel>
inline void forEachInRun (int count, Kernel&& kernel) noexcept
{
    constexpr int width = sizeof (WideLanes) / sizeof (float);
    int i = 0;

    for (; i + width <= count; i += width)
        kernel (i, WideLanes {});

    for (; i < count; ++i)
        kernel (i, 0.0f);
}
} // namespace vantles::engine

/** Where the build can make a second copy of a kernel for processors with AVX2 (chosen at run time, so that the
    plug-in still runs on the baseline x86-64 processor). VANTLES_WIDE_COPY marks that copy and VANTLES_BASELINE_COPY
    the other; each inlines everything it calls, so that the lanes never cross a call between the two. */
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
 #define VANTLES_HAS_WIDE_COPIES 1
 #define VANTLES_WIDE_COPY __attribute__ ((target ("avx2"), flatten))
#else
 #define VANTLES_HAS_WIDE_COPIES 0
#endif

#define VANTLES_BASELINE_COPY __attribute__ ((flatten))
