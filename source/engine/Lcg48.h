#pragma once

#include <algorithm>
#include <cstdint>

namespace vantles::engine
{
/** Steps a 48-bit linear congruential generator and returns a uniform draw in [0, 1). */
inline float nextUniform48 (std::uint64_t& state) noexcept
{
    state = (state * 25214903917ull + 11ull) & ((std::uint64_t { 1 } << 48) - 1);
    const auto bits = static_cast<std::uint32_t> (state >> 16);
    // The float conversion can round up to 1, so cap just below it.
    return std::min (static_cast<float> (bits) * 2.3283064e-10f, 0.9999999f);
}
} // namespace vantles::engine
