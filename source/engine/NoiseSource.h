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
    float nextSample() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const auto w = static_cast<float> (static_cast<std::int32_t> (state)) * 4.656613e-10f;

        switch (colour)
        {
            case 0:
                return w;

            case 1:
            {
                // Seven one-pole sections at spread corners sum to a -3 dB per octave slope.
                auto& b = pink;
                b[0] = 0.99886f * b[0] + 0.0555179f * w;
                b[1] = 0.99332f * b[1] + 0.0750759f * w;
                b[2] = 0.969f * b[2] + 0.153852f * w;
                b[3] = 0.8665f * b[3] + 0.3104856f * w;
                b[4] = 0.55f * b[4] + 0.5329522f * w;
                b[5] = -0.7616f * b[5] - 0.016898f * w;
                const auto y = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w) * 0.11f;
                b[6] = 0.115926f * w;
                return y;
            }

            case 2:
                brownState = brownState + (w - brownState) * brownCoefficient + 0.02f * w;

                if (brownState > 1.0f)
                {
                    brownState = 1.0f;
                    return 3.5f;
                }

                if (brownState < -1.0f)
                {
                    brownState = -1.0f;
                    return -3.5f;
                }

                return 3.5f * brownState;

            default:
                return 0.0f;
        }
    }

    double sampleRate = 44100.0;
    std::uint32_t state = 0xC0FFEE13u;
    int colour = 0;
    std::array<float, 7> pink {};
    float brownState = 0.0f;
    float brownCoefficient = 0.0f;
};
} // namespace vantles::engine
