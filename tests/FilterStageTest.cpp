/*
 * Checks FilterStage, a filter with four models (three ladders and a six-allpass phase model)
 * running at 88200 Hz. The tests cover measured magnitude responses, cutoff clamping, coefficient
 * formulas, the crossfade on a model change, stability at full resonance and the absence of
 * denormals. Most tests build a stage through makeStage, then either drive process or read its
 * public coefficient and state fields directly. StereoFilterStage must match two mono stages
 * sample for sample, and a plain per-sample ladder pins down each ladder's update.
 */
#include "engine/FilterStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

using vantles::engine::CutoffCoefficients;
using vantles::engine::FilterStage;
using vantles::engine::StereoFilterStage;

namespace
{
constexpr double filterRate = 88200.0; // a 44100 Hz host at twice the rate
constexpr double pi = 3.141592653589793;
// Indexed by model number 0 to 3 and used only to label failures.
const char* const modelNames[] = { "moog", "tb303", "steiner", "phase" };

// Returns a stage already on the given model with no fade pending, because jumpToModel leaves
// crossfadeRemaining at 0, as SelectionRestartRules shows.
FilterStage makeStage (int model, float cutoffHz, float resonance = 0.0f)
{
    FilterStage stage;
    stage.prepare (filterRate);
    stage.jumpToModel (model);
    stage.setResonance (resonance);
    stage.setCutoff (cutoffHz);
    return stage;
}

// Level of a steady sine tone through the stage, in dB relative to the input.
double measureGainDb (FilterStage stage, double toneHz)
{
    // The stage is taken by value, so each measurement runs its own copy from the state makeStage
    // left.
    const auto w = 2.0 * pi * toneHz / filterRate;
    // The first 8820 samples (0.1 s) let the transient die out, and the next 44100 (0.5 s) are
    // measured.
    const int settle = 8820, length = 44100;
    double sinSum = 0.0, cosSum = 0.0;

    for (int n = 0; n < settle + length; ++n)
    {
        const auto y = static_cast<double> (stage.process (static_cast<float> (std::sin (w * n))));

        if (n >= settle)
        {
            // Correlating the output with both the sine and the cosine of the tone gives its
            // in-phase and quadrature parts, so the level does not depend on the filter's phase
            // shift.
            sinSum += y * std::sin (w * n);
            cosSum += y * std::cos (w * n);
        }
    }

    // For an output A sin(wn + p) over N samples, each sum is about A N / 2 times cos p or sin p,
    // so 2 hypot / N recovers A; the input amplitude is 1, so A is the gain.
    const auto amplitude = 2.0 * std::hypot (sinSum, cosSum) / length;
    // The floor of 1e-12 keeps log10 away from zero, so the result never goes below -240 dB.
    return 20.0 * std::log10 (std::max (amplitude, 1.0e-12));
}
} // namespace

TEST (FilterStageTest, MagnitudeResponseAtResonanceZero)
{
    struct Case
    {
        int model;
        float cutoff;
        double tone, expectedDb;
    };

    // Four bilinear one-poles give -12.04 dB at the cutoff; tb303 adds 0.95 and its 30 Hz dip, steiner 0.85.
    // The phase model notches where its six allpasses turn the phase by 1, 3 and 5 half turns.
    const Case cases[] = {
        { 0, 1000, 100, -0.173 },   { 0, 1000, 500, -3.874 },    { 0, 1000, 1000, -12.041 },
        { 0, 1000, 2000, -27.994 }, { 0, 1000, 4000, -49.427 },  { 0, 5000, 1000, -0.668 },
        { 0, 5000, 5000, -12.041 }, { 0, 5000, 10000, -28.880 }, { 1, 1000, 30, -2.835 },
        { 1, 1000, 100, -0.937 },   { 1, 1000, 1000, -12.496 },  { 1, 1000, 4000, -49.878 },
        { 2, 1000, 100, -1.584 },   { 2, 1000, 1000, -13.453 },  { 2, 1000, 4000, -50.838 },
        { 3, 1000, 50, -0.494 },    { 3, 1000, 300, -9.857 },    { 3, 1000, 547.3, 0.0 },
        { 3, 1000, 1826.64, 0.0 },  { 3, 1000, 4000, -31.061 },  { 3, 1000, 10000, -1.899 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (modelNames[c.model]) + " cutoff " + std::to_string (c.cutoff) + " tone "
                      + std::to_string (c.tone));
        EXPECT_NEAR (measureGainDb (makeStage (c.model, c.cutoff), c.tone), c.expectedDb, 0.05);
    }

    // The three notch tones must fall below -50 dB; the table's 0 dB tones at 547.3 and 1826.64 Hz
    // lie between them.
    for (const auto notch : { 243.932, 1000.199, 4075.835 })
    {
        SCOPED_TRACE ("phase notch " + std::to_string (notch));
        EXPECT_LT (measureGainDb (makeStage (3, 1000), notch), -50.0);
    }
}

TEST (FilterStageTest, CutoffIsClampedPerModelRate)
{
    struct Case
    {
        float hz;
        double sampleRate, expectedCutoff;
    };

    // Limits are 20 Hz below and 0.45 times the rate above: 50000 Hz becomes 39690 Hz and 5 Hz
    // becomes 20 Hz; at a 40 Hz rate the ceiling of 18 Hz lies under the floor, and the ceiling is
    // kept.
    const Case cases[] = {
        { 1000.0f, filterRate, 1000.0 },
        { 50000.0f, filterRate, 0.45 * filterRate },
        { 5.0f, filterRate, 20.0 },
        { 1000.0f, 40.0, 18.0 }, // the upper limit wins below 44.4 Hz
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("hz " + std::to_string (c.hz) + " at " + std::to_string (c.sampleRate));

        for (int model = 0; model < 4; ++model)
        {
            FilterStage stage;
            stage.prepare (c.sampleRate);
            stage.jumpToModel (model);
            stage.setCutoff (c.hz);
            // Ladder models store the prewarped bilinear gain tan(pi fc / fs); at 1000 Hz and
            // 88200 Hz that is tan(0.03562), about 0.03563.
            const auto g = std::tan (static_cast<float> (pi * c.expectedCutoff / c.sampleRate));
            const float ladderG[] = { stage.moogG, stage.tb303G, stage.steinerG };

            if (model < 3)
            {
                // Only the active ladder's g is checked; the tolerance turns relative once g
                // exceeds 1, as near the ceiling where tan(0.45 pi) is about 6.31.
                EXPECT_NEAR (ladderG[model], g, 1.0e-5f * std::max (1.0f, g)) << modelNames[model];
            }

            // The cutoff in Hz is checked under every selected model, so setCutoff keeps
            // phaseCutoff current even while a ladder is active.
            EXPECT_NEAR (stage.phaseCutoff, c.expectedCutoff, 1.0e-3) << modelNames[model];
        }
    }
}

TEST (FilterStageTest, PhaseBreaksSpreadGeometricallyFromHalfToTwiceTheCutoff)
{
    for (const auto cutoff : { 20.0f, 1000.0f, 12000.0f, 39690.0f })
    {
        SCOPED_TRACE ("cutoff " + std::to_string (cutoff));
        const auto stage = makeStage (3, cutoff);

        for (int i = 0; i < 6; ++i)
        {
            // Break i lies at 0.5 * cutoff * 4^(i/5), that is 0.5, 0.66, 0.87, 1.15, 1.52 and 2
            // times the cutoff, clamped to 20 Hz to 0.45 of the rate; at a 20 Hz cutoff the lowest
            // break rises to 20 Hz, and at 39690 Hz the top three pin to 39690.
            const auto f = std::clamp (0.5 * cutoff * std::pow (4.0, i / 5.0), 20.0, 0.45 * filterRate);
            const auto t = std::tan (pi * f / filterRate);
            // Each break becomes a first-order allpass coefficient (1 - t) / (1 + t) with t =
            // tan(pi f / fs), which reaches 0 where f is a quarter of the rate.
            EXPECT_NEAR (stage.phaseCoefficients[static_cast<std::size_t> (i)], (1.0 - t) / (1.0 + t), 2.0e-6) << "allpass " << i;
        }
    }
}

TEST (FilterStageTest, DerivedValuesAtHostRate44100)
{
    auto stage = makeStage (1, 1000.0f);
    // 441 here and 480 at 96000 Hz in PrepareClearsEveryState both equal 5 ms of samples at the
    // prepared rate.
    EXPECT_EQ (stage.crossfadeLength, 441);
    EXPECT_NEAR (stage.tb303HighPassCoefficient, 0.0021371f, 1.0e-7f);
    EXPECT_DOUBLE_EQ (stage.moogSampleRate, filterRate);
    EXPECT_DOUBLE_EQ (stage.phaseSampleRate, filterRate);

    stage.setResonance (1.0f);
    EXPECT_FLOAT_EQ (stage.moogK, 3.95f);
    EXPECT_FLOAT_EQ (stage.tb303K, 4.2f);
    EXPECT_FLOAT_EQ (stage.steinerK, 0.95f);
    EXPECT_FLOAT_EQ (stage.phaseFeedback, 0.95f);
}

TEST (FilterStageTest, SharedCoefficientsMatchOwnComputation)
{
    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // The stage starts from 100 Hz, so a setCutoff that ignored the shared coefficients would
        // leave different values than a stage that set 733 Hz itself.
        CutoffCoefficients shared (733.0f, filterRate);
        auto own = makeStage (model, 733.0f);
        auto viaShared = makeStage (model, 100.0f);
        viaShared.setCutoff (shared);

        auto otherRate = makeStage (model, 100.0f);
        // With every model rate changed to 96000 Hz, the shared 88200 Hz values no longer apply
        // and must not be copied.
        otherRate.moogSampleRate = otherRate.tb303SampleRate = otherRate.steinerSampleRate =
            otherRate.phaseSampleRate = 96000.0;
        otherRate.setCutoff (shared);

        EXPECT_EQ (viaShared.moogG, own.moogG);
        EXPECT_EQ (viaShared.tb303G, own.tb303G);
        EXPECT_EQ (viaShared.steinerG, own.steinerG);
        EXPECT_EQ (viaShared.phaseCoefficients, own.phaseCoefficients);

        if (model < 3)
        {
            // At 96000 Hz the target is tan(0.02399), about 0.0240, against about 0.0261 at 88200
            // Hz, so the 1e-6 tolerance tells the two rates apart.
            EXPECT_NEAR (std::max ({ otherRate.moogG, otherRate.tb303G, otherRate.steinerG }),
                         std::tan (static_cast<float> (pi * 733.0 / 96000.0)), 1.0e-6f);
        }
        else
        {
            // Allpass coefficients depend on the rate, so those computed at 96000 Hz must differ
            // from the 88200 Hz ones.
            EXPECT_NE (otherRate.phaseCoefficients, own.phaseCoefficients);
        }
    }
}

TEST (FilterStageTest, NewlySelectedModelTakesTheLastCutoff)
{
    for (int model = 1; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // The cutoff is set while on moog; selecting another model must leave that model's
        // coefficients equal to those of a stage built on it at 2500 Hz.
        auto stage = makeStage (0, 2500.0f);
        stage.selectModel (model);
        const auto reference = makeStage (model, 2500.0f);

        EXPECT_EQ (stage.tb303G, reference.tb303G);
        EXPECT_EQ (stage.steinerG, reference.steinerG);
        EXPECT_EQ (stage.tb303HighPassCoefficient, reference.tb303HighPassCoefficient);
        EXPECT_EQ (stage.phaseCoefficients, reference.phaseCoefficients);
    }
}

TEST (FilterStageTest, FullResonanceStaysBoundedForTenSeconds)
{
    // A full-scale saw into every model while the cutoff sweeps the whole range up and down every two seconds.
    // The ladders' feedback is tanh-limited; the phase loop's gain of 0.95 allows up to 0.5 (1 + 1 / 0.05).
    const float bounds[] = { 4.0f, 4.0f, 4.0f, 10.5f };

    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // Starts at full resonance at the bottom of the sweep, 20 Hz.
        auto stage = makeStage (model, 20.0f, 1.0f);
        float peak = 0.0f;
        bool finite = true;

        for (int n = 0; n < 10 * (int) filterRate; ++n)
        {
            if (n % 2 == 0)
            {
                // Over each 2 s the cutoff 20 * 1000^(1 - sweep) goes from 20 Hz up to 20000 Hz
                // and back, updated every other sample.
                const auto sweep = std::abs (std::fmod (n / filterRate, 2.0) - 1.0); // 1 .. 0 .. 1
                stage.setCutoff (static_cast<float> (20.0 * std::pow (1000.0, 1.0 - sweep)));
            }

            // A 55 Hz saw running from -1 to 1.
            const auto saw = static_cast<float> (2.0 * std::fmod (n * 55.0 / filterRate, 1.0) - 1.0);
            const auto y = stage.process (saw);
            finite = finite && std::isfinite (y);
            peak = std::max (peak, std::abs (y));
        }

        EXPECT_TRUE (finite);
        EXPECT_LT (peak, bounds[model]);
        // The lower bound keeps a silent or stuck stage from passing the upper check.
        EXPECT_GT (peak, 0.1f);
    }
}

TEST (FilterStageTest, ModelChangeIsAnEqualPowerCrossfadeOfBothRunningModels)
{
    // Both moog stages run the same input for 1000 samples, so the fade starts from a non-zero
    // ladder state.
    auto stage = makeStage (0, 800.0f, 0.5f);
    auto moog = makeStage (0, 800.0f, 0.5f);
    const auto input = [] (int n) { return static_cast<float> (0.8 * std::sin (0.01 * n) + 0.2 * std::sin (0.37 * n)); };

    int n = 0;

    for (; n < 1000; ++n)
    {
        stage.process (input (n));
        moog.process (input (n));
    }

    // The phase stage here starts from zero state, so the stage's phase model, never run before,
    // must also start from zero.
    auto phase = makeStage (3, 800.0f, 0.5f);
    stage.selectModel (3);
    const auto length = stage.crossfadeLength;

    for (int i = 0; i < length; ++i, ++n)
    {
        // angle equals i / length * pi / 2, which is 0 on the first fade sample; cos squared plus
        // sin squared is 1, so the fade keeps equal power, and at i = 220 of 441 both weights are
        // near 0.707.
        const auto angle = (1.0 - (double) (length - i) / length) * pi / 2.0;
        const auto expected = std::cos (angle) * moog.process (input (n)) + std::sin (angle) * phase.process (input (n));
        ASSERT_NEAR (stage.process (input (n)), expected, 1.0e-5) << "fade sample " << i;
    }

    EXPECT_EQ (stage.crossfadeRemaining, 0);
    // Once the fade ends the moog ladder is no longer processed, as its state staying fixed over
    // the next 500 samples confirms.
    const auto frozenMoog = stage.moogState;

    for (int i = 0; i < 500; ++i, ++n)
        ASSERT_EQ (stage.process (input (n)), phase.process (input (n))) << "after the fade " << i;

    // The faded-out model keeps its last state and resumes from it when selected again.
    EXPECT_EQ (stage.moogState, frozenMoog);
    stage.selectModel (0);
    // The copy advances only the moog model by one sample; selecting moog again must run it on
    // from the frozen state, so the stage's next process yields the same moog state.
    auto resumed = stage;
    resumed.processModel (0, input (n));
    stage.process (input (n));
    EXPECT_EQ (stage.moogState, resumed.moogState);
    // Keeps the state comparisons from passing trivially on an all-zero state.
    EXPECT_NE (frozenMoog, decltype (frozenMoog) {});
}

TEST (FilterStageTest, SelectionRestartRules)
{
    auto stage = makeStage (0, 1000.0f);

    stage.selectModel (0);
    EXPECT_EQ (stage.crossfadeRemaining, 0) << "the same model starts no fade";

    stage.selectModel (2);
    for (int i = 0; i < 100; ++i)
        stage.process (0.1f);
    // 441 - 100 = 341 fade samples remain.
    EXPECT_EQ (stage.crossfadeRemaining, 341);

    stage.selectModel (2);
    EXPECT_EQ (stage.crossfadeRemaining, 341) << "selecting the same model again does not restart";
    EXPECT_EQ (stage.previousModel, 0);

    // Changing model mid-fade restarts a full 441-sample fade.
    stage.selectModel (3);
    EXPECT_EQ (stage.model, 3);
    EXPECT_EQ (stage.previousModel, 2) << "the model fading in becomes the previous one";
    EXPECT_EQ (stage.crossfadeRemaining, 441);

    // jumpToModel cancels any fade and sets both model fields to the new model.
    stage.jumpToModel (1);
    EXPECT_EQ (stage.model, 1);
    EXPECT_EQ (stage.previousModel, 1);
    EXPECT_EQ (stage.crossfadeRemaining, 0);
}

TEST (FilterStageTest, PrepareClearsEveryState)
{
    // Every model runs on an input of 0.5, so each state is non-zero before prepare.
    auto stage = makeStage (0, 3000.0f, 0.7f);

    for (int model = 0; model < 4; ++model)
    {
        stage.jumpToModel (model);
        for (int i = 0; i < 64; ++i)
            stage.process (0.5f);
    }

    stage.prepare (96000.0);
    EXPECT_EQ (stage.moogState, decltype (stage.moogState) {});
    EXPECT_EQ (stage.tb303State, decltype (stage.tb303State) {});
    EXPECT_EQ (stage.steinerState, decltype (stage.steinerState) {});
    EXPECT_EQ (stage.phaseState, decltype (stage.phaseState) {});
    EXPECT_EQ (stage.tb303HighPassState, 0.0f);
    EXPECT_EQ (stage.phaseLastOutput, 0.0f);
    // prepare also derives the fade length and the per-model rates again for the new rate.
    EXPECT_EQ (stage.crossfadeLength, 480);
    EXPECT_DOUBLE_EQ (stage.tb303SampleRate, 96000.0);
    EXPECT_DOUBLE_EQ (stage.steinerSampleRate, 96000.0);
}

TEST (FilterStageTest, UnknownModelPassesTheInput)
{
    // Model 7 lies outside 0 to 3; even at full resonance the input comes out bit for bit.
    auto stage = makeStage (7, 1000.0f, 1.0f);
    EXPECT_EQ (stage.process (0.25f), 0.25f);
    // processModel with -1 also returns its input unchanged.
    EXPECT_EQ (stage.processModel (-1, -0.5f), -0.5f);
}

TEST (FilterStageTest, AStereoStageFiltersEachSideAsASingleStageWould)
{
    // Other signals left and right through every model at high resonance, with a sweeping cutoff and a model change
    // half way, against a single stage per side.
    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // ASSERT_EQ demands bit-identical floats, so the stereo path must match the mono
        // arithmetic exactly, through the sweep and the model change.
        auto left = makeStage (model, 800.0f, 0.9f);
        auto right = makeStage (model, 800.0f, 0.9f);
        StereoFilterStage stereo;
        stereo.prepare (filterRate);
        stereo.jumpToModel (model);
        stereo.setResonance (0.9f);
        stereo.setCutoff (800.0f);

        for (int n = 0; n < 20000; ++n)
        {
            // At sample 10000 every stage moves to the next model, with moog following phase, so
            // both paths go through a crossfade.
            if (n == 10000)
                for (auto* stage : { &left, &right })
                    stage->selectModel ((model + 1) % 4);

            if (n == 10000)
                stereo.selectModel ((model + 1) % 4);

            // The cutoff ramps from 300 to 2300 Hz every 3000 samples and is set on every sample.
            const auto hz = 300.0f + 2000.0f * static_cast<float> (n % 3000) / 3000.0f;
            left.setCutoff (hz);
            right.setCutoff (hz);
            stereo.setCutoff (hz);

            // An impulse of 1 every 97 samples is added on the left, so the two sides carry
            // different signals.
            const auto x = std::sin (0.01f * static_cast<float> (n)) + (n % 97 == 0 ? 1.0f : 0.0f);
            const auto y = 0.5f * std::sin (0.037f * static_cast<float> (n));
            const auto out = stereo.process (vantles::engine::stereo (x, y));
            ASSERT_EQ (out[vantles::engine::leftLane], left.process (x)) << "sample " << n;
            ASSERT_EQ (out[vantles::engine::rightLane], right.process (y)) << "sample " << n;
        }
    }
}

TEST (FilterStageTest, LaddersFollowThePlainPerSampleForm)
{
    // The plain form of each ladder, its feedback point taken from the present states, against the stage at high
    // resonance while the cutoff moves every other sample; only the rounding of the feedback point may differ.
    struct PlainLadder
    {
        float process (int model, float x, float g, float k)
        {
            // G = g / (1 + g) is the trapezoidal one-pole gain; each pass below computes v = (u -
            // s) G, outputs s + v and stores s + 2v.
            const auto G = g / (1.0f + g);
            // s is what the fourth stage would output for zero input: since 1 - G = 1 / (1 + g),
            // the chain gives y4 = G^4 u + (G^3 s0 + G^2 s1 + G s2 + s3) / (1 + g).
            const auto s = (G * G * G * state[0] + G * G * state[1] + G * state[2] + state[3]) / (1.0f + g);
            float u = x;

            // Moog scales the input by 1 + k/2 and feeds back tanh(s); tb303 feeds back tanh(s)
            // for s >= 0 and 0.85 tanh(s / 0.85) below; steiner feeds back the fourth state, not
            // s.
            if (model == 0)
                u = (1.0f + 0.5f * k) * x - k * vantles::engine::fastTanh (s);
            else if (model == 1)
                u = x - k * (s >= 0.0f ? vantles::engine::fastTanh (s) : 0.85f * vantles::engine::fastTanh (s / 0.85f));
            else
                u = x - k * vantles::engine::fastTanh (state[3]);

            for (auto& stateValue : state)
            {
                const auto v = (u - stateValue) * G;
                const auto y = v + stateValue;
                stateValue = y + v;
                u = y;
            }

            return u;
        }

        float state[4] {};
    };

    for (int model = 0; model < 3; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // Resonance 0.9, with the cutoff moved between 300 and 3300 Hz every other sample.
        auto stage = makeStage (model, 500.0f, 0.9f);
        PlainLadder plain;
        const float k[] = { stage.moogK, stage.tb303K, stage.steinerK };
        float largest = 0.0f, peak = 0.0f;

        for (int n = 0; n < 20000; ++n)
        {
            if (n % 2 == 0)
                stage.setCutoff (300.0f + 3000.0f * static_cast<float> (n % 4000) / 4000.0f);

            const float g[] = { stage.moogG, stage.tb303G, stage.steinerG };
            // A spike of 2.0 every 1000 samples drives the feedback well into the curved part of
            // the tanh.
            const auto x = 0.8f * std::sin (0.02f * static_cast<float> (n)) + (n % 1000 == 0 ? 2.0f : 0.0f);
            const auto expected = plain.process (model, x, g[model], k[model]);
            // The stage's own output passes tb303's high-pass or steiner's 0.85, so the fourth states are compared.
            stage.process (x);
            const float* states[] = { stage.moogState.data(), stage.tb303State.data(), stage.steinerState.data() };
            largest = std::max (largest, std::abs (states[model][3] - plain.state[3]));
            peak = std::max (peak, std::abs (expected));
        }

        EXPECT_LT (largest, 1.0e-5f);
        // The lower bound on the plain output shows the signal actually passed through the ladder.
        EXPECT_GT (peak, 0.3f);
    }
}

TEST (FilterStageTest, DecayingStatesReachZeroWithoutPassingThroughDenormals)
{
    // A burst, then silence long enough for every state to decay past the smallest normal float many times over.
    for (int model = 0; model < 4; ++model)
    {
        SCOPED_TRACE (modelNames[model]);
        // After a 100-sample burst of 1, 200000 samples of silence last about 2.27 s at 88200 Hz.
        auto stage = makeStage (model, 20000.0f, 0.5f);
        bool denormal = false;
        // Flags any value classified as subnormal; zero and normal values pass.
        const auto check = [&denormal] (const auto& states)
        {
            for (const auto value : states)
                denormal = denormal || std::fpclassify (value) == FP_SUBNORMAL;
        };

        for (int n = 0; n < 200000; ++n)
        {
            stage.process (n < 100 ? 1.0f : 0.0f);
            check (stage.moogState);
            check (stage.tb303State);
            check (stage.steinerState);
            check (stage.phaseState);
            // tb303's high-pass state and the phase loop's last output are wrapped in an array so
            // the same lambda checks them.
            check (std::array<float, 2> { stage.tb303HighPassState, stage.phaseLastOutput });
        }

        EXPECT_FALSE (denormal);
        // After the decay the output must be exactly zero, not a tiny remainder.
        EXPECT_EQ (stage.process (0.0f), 0.0f);
    }
}
