/*
 * Turns a fuzzer's bytes into a stream of choices: byte takes them one at a time, raw and pick
 * build on byte, and once the input is used up every read yields zero, so a short input still
 * drives a whole run.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantles::fuzz
{
/** Reads a fuzzer's bytes as a stream of choices; once they run out, every read gives zero. */
class FuzzInput
{
public:
    FuzzInput (const std::uint8_t* bytes, std::size_t numBytes) noexcept : data (bytes), remaining (numBytes) {}

    bool isExhausted() const noexcept { return remaining == 0; }

    std::uint8_t byte() noexcept
    {
        if (remaining == 0)
            return 0;

        --remaining;
        return *data++;
    }

    // Builds a Value from the next sizeof (Value) bytes in memory order; bytes past the end are
    // zero, and memcpy needs Value to be trivially copyable.
    template <typename Value>
    Value raw() noexcept
    {
        std::array<std::uint8_t, sizeof (Value)> bytes {};

        for (auto& b : bytes)
            b = byte();

        Value value;
        std::memcpy (&value, bytes.data(), sizeof (Value));
        return value;
    }

    // An exhausted input always picks the first choice.
    template <typename Value, std::size_t size>
    const Value& pick (const std::array<Value, size>& choices) noexcept
    {
        return choices[byte() % size];
    }

private:
    const std::uint8_t* data;
    std::size_t remaining;
};
} // namespace vantles::fuzz
