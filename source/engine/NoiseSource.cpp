#include "engine/NoiseSource.h"

#include <algorithm>
#include <array>

namespace vantles::engine
{
namespace
{
    // The generator step is linear in the state's bits, so n steps are a fixed map of them: where each of the 32
    // bits goes, for every n = 2^p.
    constexpr int numJumps = 31;
    using Jump = std::array<std::uint32_t, 32>;

    template <typename State>
    constexpr State jumped (const Jump& jump, State state) noexcept
    {
        State result {};

        for (int bit = 0; bit < 32; ++bit)
            result ^= jump[static_cast<size_t> (bit)] & (State {} - ((state >> bit) & 1u));

        return result;
    }

    constexpr std::array<Jump, numJumps> makeJumps() noexcept
    {
        std::array<Jump, numJumps> jumps {};

        for (size_t bit = 0; bit < 32; ++bit)
            jumps[0][bit] = nextNoiseState (1u << bit);

        for (size_t p = 1; p < jumps.size(); ++p)
            for (size_t bit = 0; bit < 32; ++bit)
                jumps[p][bit] = jumped (jumps[p - 1], jumps[p - 1][bit]);

        return jumps;
    }

    constexpr auto jumps = makeJumps();
} // namespace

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

template <typename Sample>
void BasicNoiseSource<Sample>::skip (int count) noexcept
{
    if (colour != 0)
    {
        // The colour filters must see every draw.
        for (int i = 0; i < count; ++i)
            nextSample();

        return;
    }

    for (size_t p = 0; count > 0; ++p, count >>= 1)
        if ((count & 1) != 0)
            state = jumped (jumps[p], state);
}

template struct BasicNoiseSource<float>;
template struct BasicNoiseSource<Lanes>;
} // namespace vantles::engine
