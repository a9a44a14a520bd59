#include "engine/NoiseSource.h"

#include <algorithm>

namespace vantles::engine
{
template <typename Sample>
void BasicNoiseSource<Sample>::prepare (double hostSampleRate, State seed) noexcept
{
    sampleRate = hostSampleRate;
    // A leak of 2 pi x 16 Hz keeps the brown integrator from drifting towards its limits.
    brownCoefficient = static_cast<float> (std::clamp (100.53096491487338 / std::max (hostSampleRate, 1.0), 0.0, 1.0));
    pink = {};
    brownState = Sample {};
    state = seed;
}

template struct BasicNoiseSource<float>;
template struct BasicNoiseSource<Lanes>;
} // namespace vantles::engine
