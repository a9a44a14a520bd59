#pragma once

#include <atomic>

namespace vantles::engine
{
/** A parameter's raw value, or 0 when the parameter does not exist. */
inline float readRaw (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

/** A choice or switch parameter's raw value as an index. */
inline int readIndex (const std::atomic<float>* value) noexcept
{
    return static_cast<int> (readRaw (value));
}
} // namespace vantles::engine
