#include "AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vantles::test;

namespace
{
constexpr double rate = 48000.0;

/** Both channels (or only the left) filled from a function of time in seconds. */
juce::AudioBuffer<float> signal (double seconds, const std::function<double (double)>& f, bool leftOnly = false)
{
    juce::AudioBuffer<float> audio (2, (int) (seconds * rate));
    audio.clear();

    for (auto i = 0; i < audio.getNumSamples(); ++i)
        for (auto channel = 0; channel < (leftOnly ? 1 : 2); ++channel)
            audio.setSample (channel, i, (float) f (i / rate));

    return audio;
}

std::function<double (double)> sine (double hz, double gain)
{
    return [hz, gain] (double t) { return gain * std::sin (2.0 * juce::MathConstants<double>::pi * hz * t); };
}
} // namespace

TEST (AudioMeasures, AFullScaleSineAt997HzInOneChannelIsMinus3Lufs)
{
    for (const auto sampleRate : {44100.0, 48000.0})
    {
        SCOPED_TRACE (sampleRate);
        juce::AudioBuffer<float> audio (2, (int) (3.0 * sampleRate));
        audio.clear();

        for (auto i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * i / sampleRate));

        EXPECT_NEAR (measure::integratedLoudness (audio, sampleRate), -3.01, 0.05);
    }
}

TEST (AudioMeasures, LoudnessFollowsTheLevelAndWeighsLowFrequenciesLess)
{
    const auto reference = measure::integratedLoudness (signal (2.0, sine (997.0, 0.1)), rate);
    EXPECT_NEAR (reference, -20.0, 0.1); // -3.01 LUFS less 20 dB, and 3.01 dB more for the second channel
    EXPECT_NEAR (measure::integratedLoudness (signal (2.0, sine (997.0, 0.01)), rate), reference - 20.0, 0.1);
    EXPECT_LT (measure::integratedLoudness (signal (2.0, sine (40.0, 0.1)), rate), reference - 3.0);
    EXPECT_GT (measure::integratedLoudness (signal (2.0, sine (4000.0, 0.1)), rate), reference + 2.0);
}

TEST (AudioMeasures, SilenceAndQuietStretchesAreGatedOut)
{
    const auto tone = measure::integratedLoudness (signal (2.0, sine (997.0, 0.1)), rate);
    const auto withSilence =
        signal (4.0, [] (double t)
                { return t < 2.0 ? 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * t) : 0.0; });
    const auto withQuietTail =
        signal (4.0, [] (double t)
                { return (t < 2.0 ? 0.1 : 0.001) * std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * t); });

    // Ungated, the silent half would take 3 dB off; only the blocks across the change still count, partly.
    EXPECT_NEAR (measure::integratedLoudness (withSilence, rate), tone, 0.5);
    EXPECT_NEAR (measure::integratedLoudness (withQuietTail, rate), tone, 0.5);
    EXPECT_EQ (measure::integratedLoudness (signal (1.0, [] (double) { return 0.0; }), rate), measure::silenceLufs);
}

TEST (AudioMeasures, TruePeakFindsThePeakBetweenSamples)
{
    // A quarter of the sample rate, 45 degrees off: every sample lands at ±0.707 of the crest. The ends fade, as a
    // rendered note does, so that the abrupt edges of the test signal do not ring.
    const auto fade = [] (double t) { return juce::jlimit (0.0, 1.0, juce::jmin (t, 0.5 - t) / 0.01); };
    const auto audio =
        signal (0.5, [&fade] (double t)
                { return fade (t) * std::sin (2.0 * juce::MathConstants<double>::pi * (rate / 4.0 * t + 0.125)); });
    EXPECT_NEAR (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.7071f, 1.0e-3f);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (measure::truePeak (audio)), 0.0f, 0.05f);

    const auto low = signal (0.5, sine (100.0, 0.5));
    EXPECT_NEAR (measure::truePeak (low), 0.5f, 1.0e-3f);
}

TEST (AudioMeasures, AClickStandsFarAboveTheSoundAroundTheNoteStartAndASmoothChangeDoesNot)
{
    const auto noteStart = (int) (0.5 * rate);
    const auto start = noteStart / rate;
    const auto twoPi = 2.0 * juce::MathConstants<double>::pi;

    // The phase restarts at the note start: a jump from wherever the wave was to zero.
    const auto restarted =
        signal (1.0, [=] (double t) { return 0.5 * std::sin (twoPi * 65.0 * (t < start ? t + 0.0037 : t - start)); });
    // The level steps by a tenth.
    const auto stepped =
        signal (1.0, [=] (double t) { return (t < start ? 0.5 : 0.45) * std::sin (twoPi * 65.0 * t + 1.0); });
    // The pitch moves on with a continuous phase, as a legato or a tied note does.
    const auto moved =
        signal (1.0, [=] (double t)
                { return 0.5 * std::sin (twoPi * (t < start ? 65.0 * t : 65.0 * start + 98.0 * (t - start))); });
    // Noise has large steps of its own everywhere.
    juce::Random random (7);
    const auto noise = signal (1.0, [&random] (double) { return random.nextDouble() - 0.5; });

    EXPECT_GT (measure::clickAtNoteStart (restarted, noteStart, rate), 20.0);
    EXPECT_GT (measure::clickAtNoteStart (stepped, noteStart, rate), 10.0);
    EXPECT_LT (measure::clickAtNoteStart (moved, noteStart, rate), 1.0);
    EXPECT_LT (measure::clickAtNoteStart (noise, noteStart, rate), 1.0);
}

TEST (AudioMeasures, CorrelationAndStrongestPartial)
{
    const auto centred = signal (1.0, sine (220.0, 0.5));
    EXPECT_NEAR (measure::correlation (centred), 1.0, 1.0e-6);

    auto opposite = signal (1.0, sine (220.0, 0.5));
    opposite.applyGain (1, 0, opposite.getNumSamples(), -1.0f);
    EXPECT_NEAR (measure::correlation (opposite), -1.0, 1.0e-6);

    const auto harmonic = signal (1.0,
                                  [] (double t)
                                  {
                                      return 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 130.81 * t) +
                                             0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 392.44 * t);
                                  });
    EXPECT_NEAR (measure::strongestPartialHz (harmonic, 0, rate), 392.44, 1.0);
}
