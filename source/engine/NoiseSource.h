#pragma once

#include "engine/Lanes.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace vantles::engine
{
/** Generator states side by side, one per lane. */
using NoiseStateLanes = std::uint32_t __attribute__ ((vector_size (16)));

/** One step of the xorshift generator, of one state or of each lane. */
template <typename Bits>
constexpr Bits nextNoiseState (Bits state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/** The noise generator: xorshift white noise, optionally shaped to "pink" or "brown". Sample float is one source,
    Sample Lanes the left and right source in lanes, each with its own generator state. */
template <typename Sample>
struct BasicNoiseSource
{
    using State = std::conditional_t<std::is_same_v<Sample, float>, std::uint32_t, NoiseStateLanes>;

    /** Fixed seeds of the left and the right source, so that every prepare restarts the same noise. */
    static constexpr std::uint32_t leftSeed = 0xA1B2C3D4u;
    static constexpr std::uint32_t rightSeed = 0xD4C3B2A1u;

    /** Clears the colour filters, restarts the generator from seed and sets the brown leak for the host rate. */
    void prepare (double hostSampleRate, State seed) noexcept;

    /** Advances the generator and returns the next sample of the current colour. */
    Sample nextSample() noexcept
    {
        state = nextNoiseState (state);
        const auto w = signedUnit (state);

        switch (colour)
        {
            case 0:
                return w;

            case 1:
            {
                // Seven one-pole sections at spread corners sum to a -3 dB per octave slope.
                auto& b = pink;

                for (size_t k = 0; k < pinkPoles.size(); ++k)
                    b[k] = pinkPoles[k] * b[k] + pinkGains[k] * w;

                const auto y = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + pinkDirectGain * w) * pinkOutputGain;
                b[6] = pinkDelayGain * w;
                return y;
            }

            case 2:
                // Held within ±1, where the output is ±3.5.
                brownState = clampLanes (brownState + (w - brownState) * brownCoefficient + 0.02f * w, Sample {} - 1.0f,
                                         Sample {} + 1.0f);
                return 3.5f * brownState;

            default:
                return Sample {};
        }
    }

    /** The next `count` samples in turn, as count calls of nextSample give them. */
    void nextSamples (Sample* samples, int count) noexcept;

    /** Moves on as `count` calls of nextSample would, for a caller that silences their values: white noise keeps no
        filter state, so its generator jumps ahead at once. */
    void skip (int count) noexcept;

    double sampleRate = 44100.0;
    State state = State {} + 0xC0FFEE13u;
    int colour = 0;
    std::array<Sample, 7> pink {};
    Sample brownState {};
    float brownCoefficient = 0.0f;

private:
    // The pink filter: sections 0 to 5 are one-poles, b = pole * b + gain * w; section 6 holds the last draw.
    static constexpr std::array<float, 6> pinkPoles { 0.99886f, 0.99332f, 0.969f, 0.8665f, 0.55f, -0.7616f };
    static constexpr std::array<float, 6> pinkGains { 0.0555179f, 0.0750759f, 0.153852f,
                                                      0.3104856f, 0.5329522f, -0.016898f };
    static constexpr float pinkDelayGain = 0.115926f, pinkDirectGain = 0.5362f, pinkOutputGain = 0.11f;

    /** Whether lanes 2 and 3 repeat the pair in lanes 0 and 1 in the generator and the pink filter. */
    bool repeatsThePair() const noexcept;

    /** nextSamples of pink noise where repeatsThePair holds. */
    void nextPinkSamplesOfPair (Sample* samples, int count) noexcept;

    // The state as a signed 32-bit number times 2^-31: -1 <= w < 1.
    static float signedUnit (std::uint32_t bits) noexcept
    {
        return static_cast<float> (static_cast<std::int32_t> (bits)) * 4.656613e-10f;
    }

    static Lanes signedUnit (NoiseStateLanes bits) noexcept
    {
        return __builtin_convertvector ((LaneMask) bits, Lanes) * 4.656613e-10f;
    }
};

using NoiseSource = BasicNoiseSource<float>;
using StereoNoiseSource = BasicNoiseSource<Lanes>;
} // namespace vantles::engine
