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

template <>
bool BasicNoiseSource<Lanes>::repeatsThePair() const noexcept
{
    auto repeats = [] (auto v) { return v[0] == v[2] && v[1] == v[3]; };
    return repeats (state) && std::all_of (pink.begin(), pink.end(), [&] (Lanes b) { return repeats ((LaneMask) b); });
}

template <>
void BasicNoiseSource<Lanes>::nextPinkSamplesOfPair (Lanes* samples, int count) noexcept
{
    // Lanes 2 and 3 only repeat the pair, so two sections share a register: each lane takes nextSample's arithmetic,
    // and the sum takes the sections in nextSample's order from the lanes they sit in.
    const auto pairOfSections = [] (const std::array<float, 6>& values, size_t k)
    {
        return joinPairs (broadcast (values[k]), broadcast (values[k + 1]));
    };

    const Lanes poles[] { pairOfSections (pinkPoles, 0), pairOfSections (pinkPoles, 2), pairOfSections (pinkPoles, 4) };
    const Lanes gains[] { pairOfSections (pinkGains, 0), pairOfSections (pinkGains, 2), pairOfSections (pinkGains, 4) };
    Lanes sections[] { joinPairs (pink[0], pink[1]), joinPairs (pink[2], pink[3]), joinPairs (pink[4], pink[5]) };
    auto delayed = pink[6];
    auto bits = state;

    for (int i = 0; i < count; ++i)
    {
        bits = nextNoiseState (bits);
        const auto w = signedUnit (bits);

        for (size_t k = 0; k < 3; ++k)
            sections[k] = poles[k] * sections[k] + gains[k] * w;

        auto sum = sections[0] + secondPair (sections[0]);
        sum = sum + sections[1];
        sum = sum + secondPair (sections[1]);
        sum = sum + sections[2];
        sum = sum + secondPair (sections[2]);
        sum = sum + delayed;
        samples[i] = firstPair ((sum + pinkDirectGain * w) * pinkOutputGain);
        delayed = pinkDelayGain * w;
    }

    for (size_t k = 0; k < 3; ++k)
    {
        pink[2 * k] = firstPair (sections[k]);
        pink[2 * k + 1] = secondPair (sections[k]);
    }

    pink[6] = delayed;
    state = bits;
}

template <typename Sample>
void BasicNoiseSource<Sample>::nextSamples (Sample* samples, int count) noexcept
{
    if constexpr (std::is_same_v<Sample, Lanes>)
    {
        if (colour == 1 && repeatsThePair())
        {
            nextPinkSamplesOfPair (samples, count);
            return;
        }
    }

    // On a copy, the generator and filter states can stay in registers through the loop.
    auto source = *this;

    for (int i = 0; i < count; ++i)
        samples[i] = source.nextSample();

    *this = source;
}

template struct BasicNoiseSource<float>;
template struct BasicNoiseSource<Lanes>;
} // namespace vantles::engine
