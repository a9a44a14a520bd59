/*
 * Tests the noise generator. A NoiseSource, seeded by prepare, produces white, pink or brown noise
 * chosen by its colour field, and a StereoNoiseSource runs four lanes of the same generator side
 * by side. The tests pin exact samples after seeding, the coefficient prepare derives from the
 * host rate, the filter reset on prepare, each colour's spectral slope and the brown limits. They
 * also check that skip and nextSamples match drawing one sample at a time. Most checks use exact
 * float equality, so any change in the order of the arithmetic shows up here, even one that sounds
 * the same.
 */
#include "engine/NoiseSource.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using vantles::engine::NoiseSource;

namespace
{
// Builds a prepared source of the given colour; the seed and the rate default to the left seed at
// 44.1 kHz, and the source is returned by value so each caller has its own state.
NoiseSource makeSource (int colour, std::uint32_t seed = NoiseSource::leftSeed, double hostRate = 44100.0)
{
    NoiseSource source;
    source.prepare (hostRate, seed);
    source.colour = colour;
    return source;
}

// Mean power density in dB of each octave band from 250 Hz up, from averaged Hann-windowed spectra.
std::vector<double> octaveBandLevels (NoiseSource source, int octaves)
{
    // 4096-point transforms averaged over 256 frames; the buffer holds 2 * size floats because
    // JUCE's frequency-only transform works in place on twice the transform size.
    constexpr int order = 12, size = 1 << order, frames = 256;
    juce::dsp::FFT fft (order);
    std::vector<float> buffer (2 * size);
    std::vector<double> power (size / 2, 0.0);

    for (int frame = 0; frame < frames; ++frame)
    {
        // Cleared each frame because the previous transform left magnitudes across the whole
        // buffer, and the transform needs the upper half zero.
        std::fill (buffer.begin(), buffer.end(), 0.0f);

        for (int n = 0; n < size; ++n)
            buffer[(size_t) n] = source.nextSample() * (0.5f - 0.5f * std::cos (6.2831853f * (float) n / size));

        fft.performFrequencyOnlyForwardTransform (buffer.data());

        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += (double) buffer[bin] * buffer[bin];
    }

    std::vector<double> levels;
    // Assumes the 44.1 kHz default of makeSource: about 10.77 Hz per bin.
    const auto binWidth = 44100.0 / size;

    for (int octave = 0; octave < octaves; ++octave)
    {
        // Octave 0 starts at 250 / 10.77, which is bin 23, and covers bins 23 to 45; octave 4
        // starts at 4000 / 10.77, which is bin 371.
        const auto low = (size_t) (250.0 * std::pow (2.0, octave) / binWidth);
        double sum = 0.0;

        for (auto bin = low; bin < 2 * low; ++bin)
            sum += power[bin];

        // Each band has low bins, so dividing by low gives mean power per bin; white noise then
        // measures flat even though higher bands hold more bins.
        levels.push_back (10.0 * std::log10 (sum / (double) low));
    }

    return levels;
}
} // namespace

// The same seed gives the same first four samples after each prepare, even after 1000 more draws
// have moved the generator on.
TEST (NoiseSourceTest, FixedSeedsGiveTheSameNoiseAfterEveryPrepare)
{
    struct Case
    {
        std::uint32_t seed;
        float first[4];
    };

    const Case cases[] = {
        { NoiseSource::leftSeed, { -0.493656963f, 0.553264201f, -0.450051308f, 0.528638244f } },
        { NoiseSource::rightSeed, { -0.121589817f, -0.118001513f, 0.065560028f, -0.80276078f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("seed " + std::to_string (c.seed));
        auto source = makeSource (0, c.seed);

        for (int round = 0; round < 2; ++round)
        {
            for (const auto expected : c.first)
                EXPECT_EQ (source.nextSample(), expected);

            for (int i = 0; i < 1000; ++i)
                source.nextSample();

            // Preparing again with the seed must restart the sequence from its first value.
            source.prepare (44100.0, c.seed);
        }
    }

    // A source that was never prepared still starts from a fixed generator state.
    EXPECT_EQ (NoiseSource {}.state, 0xC0FFEE13u);
}

TEST (NoiseSourceTest, DerivedValues)
{
    struct Case
    {
        double hostRate;
        float brownCoefficient;
    };

    // For 44.1 and 48 kHz the coefficient times the rate gives the same product, about 100.5, so
    // it falls as 1 / rate; at 50 Hz and at a zero rate it is held at 1.
    const Case cases[] = { { 44100.0, 0.0022796f }, { 48000.0, 0.0020944f }, { 50.0, 1.0f }, { 0.0, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("rate " + std::to_string (c.hostRate));
        const auto source = makeSource (2, NoiseSource::leftSeed, c.hostRate);
        EXPECT_NEAR (source.brownCoefficient, c.brownCoefficient, 1.0e-7f);
        // The host rate is kept exactly as given, zero included.
        EXPECT_EQ (source.sampleRate, c.hostRate);
    }
}

TEST (NoiseSourceTest, ColoursStartFromClearedFilters)
{
    auto white = makeSource (0);
    const auto w = white.nextSample();

    for (const auto colour : { 1, 2 })
    {
        SCOPED_TRACE ("colour " + std::to_string (colour));
        auto source = makeSource (colour);

        for (int i = 0; i < 5000; ++i)
            source.nextSample();

        // Prepare after 5000 draws must clear every pink section and the brown state; the colour
        // set before prepare stays.
        source.prepare (44100.0, NoiseSource::leftSeed);
        EXPECT_EQ (source.pink, decltype (source.pink) {});
        EXPECT_EQ (source.brownState, 0.0f);

        // From cleared states the first sample is the first white value through each filter's direct path.
        const auto expected = colour == 1 ? 1.6471856f * 0.11f * w : 3.5f * (w * source.brownCoefficient + 0.02f * w);
        EXPECT_NEAR (source.nextSample(), expected, 1.0e-6f);
    }

    // Colour 3 is outside 0 to 2 and plays silence; white and silent have each drawn one sample,
    // so once both are white they must agree.
    auto silent = makeSource (3);
    EXPECT_EQ (silent.nextSample(), 0.0f);
    silent.colour = 0;
    white.colour = 0;
    EXPECT_EQ (silent.nextSample(), white.nextSample()) << "an unknown colour still advances the generator";
}

TEST (NoiseSourceTest, SpectraSlopeAsNamed)
{
    struct Case
    {
        int colour;
        double slopeDbPerOctave;
    };

    // Expected change per octave: flat for white, -3 dB for pink, -6 dB for brown, each within 0.5
    // dB.
    const Case cases[] = { { 0, 0.0 }, { 1, -3.0 }, { 2, -6.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("colour " + std::to_string (c.colour));
        // Five octave bands, from 250 Hz up to 8 kHz.
        const auto levels = octaveBandLevels (makeSource (c.colour), 5);

        for (size_t octave = 1; octave < levels.size(); ++octave)
            EXPECT_NEAR (levels[octave] - levels[octave - 1], c.slopeDbPerOctave, 0.5) << "octave " << octave;
    }
}

TEST (NoiseSourceTest, BrownNoiseStaysWithinItsLimits)
{
    // At 100 Hz the leak is 1, so the integrator overshoots and the limits are reached exactly.
    for (const auto hostRate : { 44100.0, 8000.0, 100.0 })
    {
        SCOPED_TRACE ("rate " + std::to_string (hostRate));
        auto source = makeSource (2, NoiseSource::rightSeed, hostRate);
        float low = 0.0f, high = 0.0f;

        // Ten seconds at 44.1 kHz.
        for (int i = 0; i < 441000; ++i)
        {
            const auto y = source.nextSample();
            low = std::min (low, y);
            high = std::max (high, y);
        }

        EXPECT_GE (low, -3.5f);
        EXPECT_LE (high, 3.5f);

        // Of the rates here only 100 Hz is below 1 kHz; there both limits must be reached exactly.
        if (hostRate < 1000.0)
        {
            EXPECT_EQ (low, -3.5f);
            EXPECT_EQ (high, 3.5f);
        }
    }
}

TEST (NoiseSourceTest, AStereoSourcePlaysEachSideAsASingleSourceWould)
{
    for (int colour = 0; colour < 3; ++colour)
    {
        SCOPED_TRACE ("colour " + std::to_string (colour));
        auto left = makeSource (colour, NoiseSource::leftSeed);
        auto right = makeSource (colour, NoiseSource::rightSeed);
        vantles::engine::StereoNoiseSource stereo;
        const auto leftSeed = NoiseSource::leftSeed, rightSeed = NoiseSource::rightSeed;
        // Lanes 2 and 3 repeat the seeds of lanes 0 and 1, so the left and right lanes must match
        // single sources with those seeds sample for sample.
        stereo.prepare (44100.0, vantles::engine::NoiseStateLanes { leftSeed, rightSeed, leftSeed, rightSeed });
        stereo.colour = colour;

        for (int n = 0; n < 100000; ++n)
        {
            const auto both = stereo.nextSample();
            ASSERT_EQ (both[vantles::engine::leftLane], left.nextSample()) << "sample " << n;
            ASSERT_EQ (both[vantles::engine::rightLane], right.nextSample()) << "sample " << n;
        }
    }
}

TEST (NoiseSourceTest, SkippingDrawsLeavesTheSourceWhereDrawingThemWould)
{
    // White noise jumps its generator ahead; the colours draw. Counts around the powers of two the jump is made of,
    // and one that needs most of them.
    for (int colour = 0; colour < 3; ++colour)
    {
        for (const auto count : { 0, 1, 2, 3, 7, 64, 191, 192, 384, 100003 })
        {
            SCOPED_TRACE ("colour " + std::to_string (colour) + ", " + std::to_string (count) + " draws");
            auto drawn = makeSource (colour);
            auto skipped = makeSource (colour);
            vantles::engine::StereoNoiseSource stereoDrawn, stereoSkipped;

            for (auto* stereo : { &stereoDrawn, &stereoSkipped })
            {
                // Four different seeds, so each lane's skip is checked on a generator of its own.
                stereo->prepare (44100.0, vantles::engine::NoiseStateLanes { 1u, 0x80000000u, NoiseSource::leftSeed, NoiseSource::rightSeed });
                stereo->colour = colour;
            }

            for (int n = 0; n < count; ++n)
            {
                drawn.nextSample();
                stereoDrawn.nextSample();
            }

            skipped.skip (count);
            stereoSkipped.skip (count);

            // Three samples afterwards compare both the generator state and the filter state.
            for (int n = 0; n < 3; ++n)
            {
                ASSERT_EQ (skipped.nextSample(), drawn.nextSample());
                const auto a = stereoSkipped.nextSample(), b = stereoDrawn.nextSample();

                for (int lane = 0; lane < 4; ++lane)
                    ASSERT_EQ (a[lane], b[lane]) << lane;
            }
        }
    }
}

TEST (NoiseSourceTest, DrawsInRunsAreTheDrawsInTurn)
{
    // A pair whose lanes 2 and 3 repeat lanes 0 and 1, as the voice's, and one with four sources of its own; runs
    // of several lengths one after another, so that each starts from the filter state the last one left.
    const vantles::engine::NoiseStateLanes pair { NoiseSource::leftSeed, NoiseSource::rightSeed, NoiseSource::leftSeed,
                                                  NoiseSource::rightSeed };
    const vantles::engine::NoiseStateLanes four { 1u, 0x80000000u, NoiseSource::leftSeed, NoiseSource::rightSeed };

    for (int colour = 0; colour < 3; ++colour)
    {
        for (const auto& seeds : { pair, four })
        {
            SCOPED_TRACE ("colour " + std::to_string (colour) + (seeds[0] == pair[0] ? ", pair" : ", four sources"));
            vantles::engine::StereoNoiseSource inRuns, inTurn;

            for (auto* source : { &inRuns, &inTurn })
            {
                source->prepare (44100.0, seeds);
                source->colour = colour;
            }

            // Large enough for the longest run of 2000.
            std::array<vantles::engine::Lanes, 3000> run {};
            int n = 0;

            // The run of 0 must leave every lane and state unchanged.
            for (const auto count : { 1, 2, 3, 0, 191, 384, 2000, 7 })
            {
                inRuns.nextSamples (run.data(), count);

                for (int i = 0; i < count; ++i, ++n)
                {
                    const auto expected = inTurn.nextSample();

                    for (int lane = 0; lane < 4; ++lane)
                        ASSERT_EQ (run[static_cast<size_t> (i)][lane], expected[lane])
                            << "draw " << n << ", lane " << lane;
                }

                // After each run the pink sections and the generator states must also match, so
                // the next run starts from the same filters.
                for (size_t k = 0; k < inTurn.pink.size(); ++k)
                    for (int lane = 0; lane < 4; ++lane)
                        ASSERT_EQ (inRuns.pink[k][lane], inTurn.pink[k][lane]) << "section " << k << ", lane " << lane;

                for (int lane = 0; lane < 4; ++lane)
                    ASSERT_EQ (inRuns.state[lane], inTurn.state[lane]);
            }
        }
    }
}
