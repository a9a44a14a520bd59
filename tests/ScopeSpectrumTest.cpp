/*
 * Tests the scope's spectrum: a Hann-windowed analysis whose per-bin magnitudes move 40% of the
 * way toward each new measurement, bars mapped logarithmically onto bins from 20 up, and bar
 * levels spanning 80 dB below a magnitude of 1024. analyse reports whether anything moved, and
 * isSettled marks when the same samples leave every magnitude unchanged.
 */
#include "ui/widgets/ScopeSpectrum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vantles::ui::widgets::ScopeSpectrum;

namespace
{
// Whole cycles across the window, so the sine sits exactly on the given bin.
std::array<float, ScopeSpectrum::size> sineAtBin (int bin, float amplitude)
{
    std::array<float, ScopeSpectrum::size> samples {};

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude
            * (float) std::sin (2.0 * juce::MathConstants<double>::pi * bin * (double) i / ScopeSpectrum::size);

    return samples;
}

// The symmetric Hann window sums to 511.5, so a sine of amplitude 1 centred on a bin reads half of that there.
constexpr float fullScaleMagnitude = 255.75f;
} // namespace

TEST (ScopeSpectrum, AFullScaleSineLandsInItsBarTwelveDecibelsBelowTheTop)
{
    ScopeSpectrum spectrum;
    const auto sine = sineAtBin (65, 1.0f);

    // Sixty analyses leave a 0.6^60 share of the gap to the steady value, well inside the 0.5
    // tolerance.
    for (auto i = 0; i < 60; ++i)
        spectrum.analyse (sine.data());

    EXPECT_NEAR (spectrum.getMagnitude (65), fullScaleMagnitude, 0.5f);

    // Of 96 bars, bar 35 shows bin 65: 20 * 25.6^(35/96) = 65.2.
    ASSERT_EQ (ScopeSpectrum::barBin (35, 96), 65);
    const auto level = ScopeSpectrum::barLevel (spectrum.getMagnitude (ScopeSpectrum::barBin (35, 96)));
    // 255.75 / 1024 is about -12.05 dB, so the level is (80 - 12.05) / 80 = 0.8494.
    EXPECT_NEAR (level, (80.0f + 20.0f * std::log10 (fullScaleMagnitude / 1024.0f)) / 80.0f, 0.001f);
    EXPECT_NEAR (level, 0.8494f, 0.001f);

    for (auto bar = 0; bar < 96; ++bar)
    {
        SCOPED_TRACE (bar);

        if (bar != 35)
        {
            // Every other bar must sit more than 0.1 lower, which is 8 dB on the 80 dB scale.
            EXPECT_LT (ScopeSpectrum::barLevel (spectrum.getMagnitude (ScopeSpectrum::barBin (bar, 96))), level - 0.1f);
        }
    }
}

TEST (ScopeSpectrum, EachAnalysisMovesFortyPercentOfTheWay)
{
    ScopeSpectrum spectrum;
    const auto sine = sineAtBin (100, 1.0f);
    const auto silence = std::array<float, ScopeSpectrum::size> {};

    spectrum.analyse (sine.data());
    const auto first = spectrum.getMagnitude (100);
    EXPECT_NEAR (first, 0.4f * fullScaleMagnitude, 0.2f);

    spectrum.analyse (sine.data());
    EXPECT_NEAR (spectrum.getMagnitude (100), 0.4f * fullScaleMagnitude + 0.6f * first, 0.2f);

    const auto before = spectrum.getMagnitude (100);
    spectrum.analyse (silence.data());
    // Silence measures zero, so only the 0.6 carried over remains.
    EXPECT_FLOAT_EQ (spectrum.getMagnitude (100), 0.6f * before);
}

TEST (ScopeSpectrum, BarsRunLogarithmicallyFromBinTwentyTowardTheTop)
{
    struct Case
    {
        int bar, numBars, bin;
    };

    // Bin is 20 * 25.6^(bar / numBars), rounded down and held at 511: bar 34 gives 63.07 to 63, 1
    // of 2 gives 101.2 to 101, and 96 of 96 gives 512, held at 511.
    const Case cases[] = {
        { 0, 96, 20 }, { 34, 96, 63 }, { 35, 96, 65 }, { 95, 96, 494 }, { 0, 1, 20 }, { 1, 2, 101 }, { 96, 96, 511 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bar) + " of " + juce::String (c.numBars));
        EXPECT_EQ (ScopeSpectrum::barBin (c.bar, c.numBars), c.bin);
    }
}

TEST (ScopeSpectrum, BarLevelsSpanEightyDecibelsBelowAMagnitudeOf1024)
{
    EXPECT_FLOAT_EQ (ScopeSpectrum::barLevel (1024.0f), 1.0f);
    EXPECT_FLOAT_EQ (ScopeSpectrum::barLevel (4096.0f), 1.0f);
    // 1024 * 0.01 is -40 dB, halfway down the scale; 0.1024 is -80 dB, the bottom; levels are
    // clamped to 0 and 1.
    EXPECT_NEAR (ScopeSpectrum::barLevel (1024.0f * 0.01f), 0.5f, 1.0e-6f);
    EXPECT_NEAR (ScopeSpectrum::barLevel (0.1024f), 0.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ (ScopeSpectrum::barLevel (0.0f), 0.0f);
}

TEST (ScopeSpectrum, ReportsAChangeOnlyWhileTheBarsCanMove)
{
    ScopeSpectrum spectrum;
    const auto silence = std::array<float, ScopeSpectrum::size> {};
    // Silence on an all-zero spectrum moves nothing, so there is no change to report.
    EXPECT_FALSE (spectrum.analyse (silence.data()));

    const auto sine = sineAtBin (40, 0.5f);
    EXPECT_TRUE (spectrum.analyse (sine.data()));

    auto analysesUntilSteady = 0;

    while (spectrum.analyse (sine.data()) && analysesUntilSteady < 1000)
        ++analysesUntilSteady;

    EXPECT_LT (analysesUntilSteady, 200) << "a steady signal settles";
    EXPECT_FALSE (spectrum.analyse (sine.data()));

    // Silence after the settled sine makes every bar decay again.
    EXPECT_TRUE (spectrum.analyse (silence.data()));
}

TEST (ScopeSpectrum, SettlesExactlyWhenTheSameSamplesNoLongerMoveIt)
{
    ScopeSpectrum spectrum;
    EXPECT_FALSE (spectrum.isSettled()) << "nothing analysed yet";

    const auto sine = sineAtBin (40, 0.5f);
    auto analyses = 0;

    while (analyses < 2000)
    {
        spectrum.analyse (sine.data());
        ++analyses;

        if (spectrum.isSettled())
            break;
    }

    ASSERT_TRUE (spectrum.isSettled()) << "a steady signal comes to rest in single precision";

    // Settled means that the same samples again change nothing at all.
    std::array<float, ScopeSpectrum::numBins> before {};

    for (auto bin = 0; bin < ScopeSpectrum::numBins; ++bin)
        before[(size_t) bin] = spectrum.getMagnitude (bin);

    // Settled means exactly equal values, not within a tolerance, so the next analysis reports no
    // change.
    EXPECT_FALSE (spectrum.analyse (sine.data()));
    EXPECT_TRUE (spectrum.isSettled());

    for (auto bin = 0; bin < ScopeSpectrum::numBins; ++bin)
        ASSERT_EQ (spectrum.getMagnitude (bin), before[(size_t) bin]) << bin;

    // A different sine moves the magnitudes, so the settled state clears.
    spectrum.analyse (sineAtBin (60, 0.5f).data());
    EXPECT_FALSE (spectrum.isSettled());
}

TEST (ScopeSpectrum, ANonFiniteSampleDoesNotStickInTheSpectrum)
{
    ScopeSpectrum spectrum;
    auto samples = sineAtBin (30, 1.0f);
    samples[500] = std::numeric_limits<float>::quiet_NaN();
    spectrum.analyse (samples.data());

    const auto clean = sineAtBin (30, 1.0f);

    // A NaN sample must not persist through the smoothing: after 60 clean analyses the bin is back
    // at its steady value.
    for (auto i = 0; i < 60; ++i)
        spectrum.analyse (clean.data());

    EXPECT_NEAR (spectrum.getMagnitude (30), fullScaleMagnitude, 0.5f);
}
