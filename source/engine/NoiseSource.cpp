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
} // namespace vantles::engine
