#pragma once

#include <array>
#include <cstdint>

namespace vantles::engine
{
/** The noise generator: xorshift white noise, optionally shaped to "pink" or "brown". */
struct NoiseSource
{
    /** Fixed seeds of the left and the right source, so that every prepare restarts the same noise. */
    static constexpr std::uint32_t leftSeed = 0xA1B2C3D4u;
    static constexpr std::uint32_t rightSeed = 0xD4C3B2A1u;

    /** Clears the colour filters, restarts the generator from seed and sets the brown leak for the host rate. */
    void prepare (double hostSampleRate, std::uint32_t seed) noexcept;

    /** Advances the generator and returns the next sample of the current colour. */
    float nextSample() noexcept;

    double sampleRate = 44100.0;
    std::uint32_t state = 0xC0FFEE13u;
    int colour = 0;
    std::array<float, 7> pink {};
    float brownState = 0.0f;
    float brownCoefficient = 0.0f;
};
} // namespace vantles::engine
