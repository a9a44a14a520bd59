#include "engine/NoiseSource.h"

#include <algorithm>

namespace vantles::engine
{
void NoiseSource::prepare (double hostSampleRate, std::uint32_t seed) noexcept
{
    sampleRate = hostSampleRate;
    // A leak of 2 pi x 16 Hz keeps the brown integrator from drifting towards its limits.
    brownCoefficient = static_cast<float> (std::clamp (100.53096491487338 / std::max (hostSampleRate, 1.0), 0.0, 1.0));
    pink = {};
    brownState = 0.0f;
    state = seed;
}

float NoiseSource::nextSample() noexcept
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
} // namespace vantles::engine
