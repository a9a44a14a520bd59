#pragma once

#include <array>
#include <cmath>

namespace vantles::engine
{
/** One tempo division of the LFO: its label and the length of one cycle in beats (quarter notes). */
struct LfoSyncDivision
{
    const char* label;
    float beats;
};

/** The divisions a synchronised LFO steps through, slowest first. */
inline constexpr std::array<LfoSyncDivision, 10> lfoSyncDivisions{{
    {"1/1", 4.0f},
    {"1/2", 2.0f},
    {"1/3", 1.3333334f},
    {"1/4", 1.0f},
    {"1/6", 0.6666667f},
    {"1/8", 0.5f},
    {"1/12", 0.33333334f},
    {"1/16", 0.25f},
    {"1/24", 0.16666667f},
    {"1/32", 0.125f},
}};

static_assert (lfoSyncDivisions.front().beats == 4.0f && lfoSyncDivisions.back().beats == 0.125f);

/** Index of the division picked by the rate control's normalised position (0..1, rounded half away from zero). */
inline int lfoSyncDivisionIndex (float normalised) noexcept
{
    // Written so that a NaN position lands on the first division rather than in an undefined cast.
    const auto position = normalised > 0.0f ? (normalised < 1.0f ? normalised : 1.0f) : 0.0f;
    const auto index = static_cast<int> (std::round (position * 9.0f));
    return index < 0 ? 0 : (index > 9 ? 9 : index);
}

/** Cycle length in beats of the division picked by the rate control's normalised position. */
inline float lfoSyncBeats (float normalised) noexcept
{
    return lfoSyncDivisions[static_cast<std::size_t> (lfoSyncDivisionIndex (normalised))].beats;
}
} // namespace vantles::engine
