/*
 * Checks HalfBandDownsampler against the down path of juce::dsp::Oversampling's polyphase IIR
 * half-band filter, bit for bit, over changing block sizes. It then checks that reset clears the
 * filter memory and that getLatencyInSamples matches the measured delay of an impulse. The
 * downsampler takes one Lanes of four floats per 2x sample and hands each host-rate result to a
 * callback with its index. The tests put left in lanes 0 and 2 and right in lanes 1 and 3.
 */
#include "engine/HalfBandDownsampler.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using vantles::engine::HalfBandDownsampler;
using vantles::engine::Lanes;

namespace
{
/** Bit equality, so that even a zero's sign counts. */
bool sameBits (float a, float b)
{
    // memcmp compares representations, so 0.0f and -0.0f differ, which == would not catch.
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

struct Signal
{
    const char* name;
    float (*left) (int n);
    float (*right) (int n);
};

// A cheap integer hash of n and seed, mapped to a float in [-1, 1); the same n and seed always
// give the same value.
float noise (int n, juce::uint32 seed)
{
    auto x = static_cast<juce::uint32> (n) * 2654435761u + seed;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // x / 2^31 lies in [0, 2), so subtracting 1 gives [-1, 1).
    return static_cast<float> (x) / 2147483648.0f - 1.0f;
}

// Past sample 6000 the noise stops, so that the filters ring down through the level their memories flush below.
const Signal signals[] = {
    { "noise", [] (int n) { return n < 6000 ? noise (n, 1u) : 0.0f; },
      [] (int n) { return n < 6000 ? 0.3f * noise (n, 7u) : 0.0f; } },
    { "loud square", [] (int n) { return (n / 37) % 2 == 0 ? 8.0f : -8.0f; },
      [] (int n) { return (n / 50) % 2 == 0 ? -3.0f : 3.0f; } },
};
} // namespace

TEST (HalfBandDownsampler, MatchesJuceOversamplingBitForBit)
{
    // 8192 host samples are 16384 oversampled samples of input.
    constexpr int maxBlock = 512, total = 8192; // host samples
    // The sizes repeat in a cycle, and 1, 7 and 33 make block edges fall at odd places, so state
    // must carry across every boundary.
    const int blockSizes[] = { 1, 7, 64, 256, 512, 33 };

    for (const auto& signal : signals)
    {
        SCOPED_TRACE (signal.name);
        juce::ScopedNoDenormals noDenormals; // as the voice runs it

        // Two channels, one stage (2x), maximum quality, no integer latency; this must match what
        // HalfBandDownsampler implements, or the bit comparison fails.
        juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                  true, false);
        reference.initProcessing (maxBlock);
        juce::AudioBuffer<float> host (2, maxBlock);
        host.clear();
        // Called only to obtain the 2x block; its contents are overwritten before every down call.
        auto up = reference.processSamplesUp (juce::dsp::AudioBlock<float> (host)); // its 2x buffer, filled below

        HalfBandDownsampler downsampler;
        downsampler.reset();
        std::vector<Lanes> input (2 * maxBlock), output (maxBlock);

        for (int start = 0, b = 0; start < total; ++b)
        {
            // A cycle of sizes sums to 873, so nine cycles end at 7857; the next four blocks reach
            // 8185, and the 512 after them is clipped to the 7 samples left.
            const auto count = std::min (blockSizes[(size_t) b % std::size (blockSizes)], total - start);

            for (int i = 0; i < 2 * count; ++i)
            {
                // n counts oversampled samples, so the noise stops at oversampled sample 6000,
                // host sample 3000.
                const auto n = 2 * start + i;
                const auto l = signal.left (n), r = signal.right (n);
                up.setSample (0, i, l);
                up.setSample (1, i, r);
                input[(size_t) i] = Lanes { l, r, l, r };
            }

            // Views only the first count samples of host, so the reference writes exactly as many
            // samples as the downsampler outputs.
            juce::dsp::AudioBlock<float> hostBlock (host.getArrayOfWritePointers(), 2, 0, (size_t) count);
            reference.processSamplesDown (hostBlock);
            downsampler.process (input.data(), count, [&output] (int j, Lanes y) { output[(size_t) j] = y; });

            for (int j = 0; j < count; ++j)
            {
                const auto y = output[(size_t) j];
                // Both copies of a channel must match, so all four lanes are filtered alike.
                ASSERT_TRUE (sameBits (y[0], host.getSample (0, j)) && sameBits (y[2], host.getSample (0, j)))
                    << "left, sample " << start + j << ": " << y[0] << " vs " << host.getSample (0, j);
                ASSERT_TRUE (sameBits (y[1], host.getSample (1, j)) && sameBits (y[3], host.getSample (1, j)))
                    << "right, sample " << start + j << ": " << y[1] << " vs " << host.getSample (1, j);
            }

            start += count;
        }
    }
}

// Primes the memories with 32 host samples of a nonzero input, resets, then requires exact zeros
// from zero input in every lane.
TEST (HalfBandDownsampler, ResetForgetsThePast)
{
    HalfBandDownsampler downsampler;
    downsampler.reset();
    std::vector<Lanes> input (64, Lanes { 1.0f, -1.0f, 1.0f, -1.0f }), output (32);
    downsampler.process (input.data(), 32, [&output] (int j, Lanes y) { output[(size_t) j] = y; });

    downsampler.reset();
    std::fill (input.begin(), input.end(), Lanes {});
    downsampler.process (input.data(), 32, [&output] (int j, Lanes y) { output[(size_t) j] = y; });

    for (const auto& y : output)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ (y[lane], 0.0f);
}

TEST (HalfBandDownsampler, LatencyIsTheDelayOfAnImpulse)
{
    // An impulse on the first or the second oversampled sample of a host sample (host time 0 or 0.5) comes out, on
    // the average of its response, the latency later; within 0.001 samples for each, as the decimation keeps only one
    // of the two, and exactly for the two together.
    HalfBandDownsampler downsampler;
    // Indexed by the impulse's oversampled position, 0 or 1.
    double delays[2] {};

    for (const auto at : { 0, 1 })
    {
        downsampler.reset();
        constexpr int length = 2048;
        std::vector<Lanes> input (2 * length);
        input[(size_t) at] = Lanes { 1.0f, 1.0f, 1.0f, 1.0f };
        double sum = 0.0, moment = 0.0;

        downsampler.process (input.data(), length,
                             [&] (int j, Lanes y)
                             {
                                 sum += y[0];
                                 // sum and moment give the centroid of the lane-0 response in host
                                 // samples.
                                 moment += j * (double) y[0];
                             });

        // Measures the delay from the impulse's host time: at 1 the impulse is at host time 0.5,
        // so a centroid of 3.0 gives a delay of 2.5.
        delays[at] = moment / sum - 0.5 * at;
        EXPECT_NEAR (delays[at], downsampler.getLatencyInSamples(), 1.0e-3) << "impulse at " << at;
    }

    // Averaging the two offsets cancels the error from keeping one sample of each pair, hence the
    // tighter bound.
    EXPECT_NEAR (0.5 * (delays[0] + delays[1]), downsampler.getLatencyInSamples(), 1.0e-5);
}
