/*
 * Tests the drive stage's three transfer curves, its equal-power crossfade between shapes, the
 * rules for restarting and cutting a fade, how prepare sets the fade length, and that the stereo
 * stage matches two mono stages sample for sample. makeStage prepares a stage at 88200 Hz, where
 * the 5 ms fade is 441 samples. It then jumps straight to a shape with no fade and sets the gain
 * directly.
 */
#include "engine/DriveStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using vantles::engine::DriveStage;
using vantles::engine::StereoDriveStage;

namespace
{
constexpr double pi = 3.141592653589793;
// 12 dB as a linear gain, about 3.98.
const float gainAt12dB = std::pow (10.0f, 12.0f / 20.0f);

DriveStage makeStage (int mode, float gain)
{
    DriveStage stage;
    stage.prepare (88200.0);
    stage.jumpToMode (mode);
    stage.gain = gain;
    return stage;
}
} // namespace

TEST (DriveStageTest, TransferCurves)
{
    struct Case
    {
        int mode;
        float gain, x, lastInput, expected;
    };

    // Each case sets lastInput because fold uses both the previous and the current input. For soft
    // at 12 dB, an input of 3.0 reaches the limit 1 / g, 0.2511886.
    const Case cases[] = {
        // "soft": the identity at 0 dB, tanh (g x) / g above it, limited to 1/g.
        { 0, 1.0f, 0.3f, 0.0f, 0.3f },
        { 0, 1.0f, -4.0f, 0.0f, -4.0f },
        { 0, gainAt12dB, 0.1f, 0.0f, 0.09503175f },
        { 0, gainAt12dB, -0.25f, 0.0f, -0.1908028f },
        { 0, gainAt12dB, 3.0f, 0.0f, 0.2511886f },
        // "diode": two Newton steps from y = v, scaled by 2 / g x 0.9; it sits slightly below zero at rest.
        { 1, 1.0f, 0.0f, 0.0f, -0.007223859f },
        { 1, 1.0f, 0.05f, 0.0f, -0.0008478978f },
        { 1, 1.0f, 0.5f, 0.0f, 0.3564052f },
        { 1, 1.0f, -1.0f, 0.0f, -0.8064f },
        { 1, gainAt12dB, 0.05f, 0.0f, 0.02197028f },
        { 1, gainAt12dB, -0.1f, 0.0f, -0.0665021f },
        { 1, 1.0f, 10.0f, 0.0f, 8.9064f }, // the clamped exponent keeps large inputs finite
        // "fold": 0.7 sin (k x) for a steady input, else the mean of the curve between the two inputs.
        { 2, 1.0f, 0.5f, 0.5f, 0.3355979f },
        { 2, 2.0f, 0.3f, 0.3f, 0.6042466f },
        { 2, 1.0f, 0.5f, 0.2f, 0.2391294f },
        { 2, gainAt12dB, 0.4f, -0.3f, 0.02756019f },
        // Any other shape passes the input.
        { 3, gainAt12dB, 0.7f, 0.0f, 0.7f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode) + " gain " + std::to_string (c.gain) + " x "
                      + std::to_string (c.x) + " last " + std::to_string (c.lastInput));
        auto stage = makeStage (c.mode, c.gain);
        stage.lastInput = c.lastInput;
        const auto y = stage.shape (c.mode, c.x);
        // The tolerance grows with large values, such as the diode's 8.9064.
        EXPECT_NEAR (y, c.expected, 2.0e-6f * std::max (1.0f, std::abs (c.expected)));
        // process is expected to return exactly the shape's output and to store the input for the
        // next call.
        EXPECT_EQ (stage.process (c.x), y);
        EXPECT_EQ (stage.lastInput, c.x);
    }
}

TEST (DriveStageTest, DiodeAtUnityGainSolvesTheDiodeEquationForSmallInputs)
{
    for (const auto x : { -0.01f, 0.0f, 0.005f, 0.01f })
    {
        SCOPED_TRACE ("x " + std::to_string (x));
        // Dividing by 1.8 removes the 2 / g times 0.9 scale at unity gain. The checked expression,
        // y - 0.5x + 0.1 (e - 0.7 / e) with e = exp(y / 0.026), should then come to zero within
        // 1e-5.
        const auto y = static_cast<double> (makeStage (1, 1.0f).shape (1, x)) / 1.8;
        const auto e = std::exp (y / 0.026);
        EXPECT_NEAR (y - 0.5 * x + 0.1 * (e - 0.7 / e), 0.0, 1.0e-5);
    }
}

TEST (DriveStageTest, ShapeChangeIsAnEqualPowerCrossfade)
{
    // Fading out of "fold" also checks that both shapes see the previous input before it is replaced.
    auto stage = makeStage (2, gainAt12dB);
    auto fold = makeStage (2, gainAt12dB);
    auto soft = makeStage (0, gainAt12dB);
    const auto input = [] (int n) { return static_cast<float> (0.9 * std::sin (0.003 * n)); };

    // One sample through each stage gives all three the same previous input before the shape
    // changes.
    stage.process (input (0));
    fold.process (input (0));
    soft.process (input (0));
    stage.selectMode (0);
    ASSERT_EQ (stage.crossfadeLength, 441);

    for (int i = 0; i < 441; ++i)
    {
        const auto x = input (i + 1);
        // The angle rises from 0 at i = 0 to (440 / 441) * pi / 2 at the last faded sample, moving
        // the weight from fold to soft.
        const auto angle = (1.0 - (441.0 - i) / 441.0) * pi / 2.0;
        // Both reference stages run on every sample, so their stored inputs keep pace with the
        // fading stage.
        const auto expected = std::cos (angle) * fold.process (x) + std::sin (angle) * soft.process (x);
        const auto y = stage.process (x);
        ASSERT_NEAR (y, expected, 1.0e-6) << "fade sample " << i;

        if (i == 0)
        {
            EXPECT_EQ (y, expected) << "the first faded sample is all previous shape";
        }
    }

    EXPECT_EQ (stage.crossfadeRemaining, 0);
    // Once the fade ends, the output is the soft shape alone.
    EXPECT_EQ (stage.process (0.25f), soft.process (0.25f));
}

TEST (DriveStageTest, SelectionRestartRules)
{
    auto stage = makeStage (0, 2.0f);

    stage.selectMode (0);
    EXPECT_EQ (stage.crossfadeRemaining, 0) << "the same shape starts no fade";

    stage.selectMode (1);
    for (int i = 0; i < 40; ++i)
        stage.process (0.1f);
    // The fade started with 441 samples; 40 processed samples leave 401.
    EXPECT_EQ (stage.crossfadeRemaining, 401);

    stage.selectMode (1);
    EXPECT_EQ (stage.crossfadeRemaining, 401) << "selecting the same shape again does not restart";

    stage.selectMode (2);
    EXPECT_EQ (stage.mode, 2);
    EXPECT_EQ (stage.previousMode, 1) << "the shape fading in becomes the previous one";
    // Picking a third shape mid-fade restarts a full 441-sample fade from the shape that was
    // fading in.
    EXPECT_EQ (stage.crossfadeRemaining, 441);

    stage.jumpToMode (0);
    EXPECT_EQ (stage.mode, 0);
    EXPECT_EQ (stage.previousMode, 0);
    EXPECT_EQ (stage.crossfadeRemaining, 0);
}

TEST (DriveStageTest, PrepareSetsAFiveMillisecondFade)
{
    // The length is 5 ms of samples with a minimum of 1: 88200 * 0.005 = 441, and 96000 gives 480.
    // 100 Hz and 10 Hz give 0.5 and 0.05 samples, which become 1.
    const std::pair<double, int> cases[] = { { 88200.0, 441 }, { 96000.0, 480 }, { 100.0, 1 }, { 10.0, 1 } };

    for (const auto& [sampleRate, length] : cases)
    {
        SCOPED_TRACE ("rate " + std::to_string (sampleRate));
        auto stage = makeStage (1, 2.0f);
        stage.selectMode (2);
        stage.process (0.5f);
        // Preparing again mid-fade also cancels the fade and clears the stored input.
        stage.prepare (sampleRate);
        EXPECT_EQ (stage.crossfadeLength, length);
        EXPECT_EQ (stage.crossfadeRemaining, 0);
        EXPECT_EQ (stage.lastInput, 0.0f);
    }
}

TEST (DriveStageTest, AStereoStageShapesEachSideAsASingleStageWould)
{
    // Other signals left and right through every shape at a moving gain, with a shape change half way, against a
    // single stage per side; a steady stretch takes the fold's near-equal branch on one side only.
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        auto left = makeStage (mode, 1.0f);
        auto right = makeStage (mode, 1.0f);
        StereoDriveStage stereo;
        stereo.prepare (88200.0);
        stereo.jumpToMode (mode);

        for (int n = 0; n < 20000; ++n)
        {
            if (n == 10000)
            {
                left.selectMode ((mode + 1) % 3);
                right.selectMode ((mode + 1) % 3);
                stereo.selectMode ((mode + 1) % 3);
            }

            // The gain ramps from 1 toward 6 over each 4000 samples.
            const auto gain = 1.0f + 5.0f * static_cast<float> (n % 4000) / 4000.0f;
            left.gain = right.gain = stereo.gain = gain;

            // The first 100 samples of every 1000 hold the left side at 0.25, so only the left
            // side takes fold's branch for equal inputs.
            const auto x = n % 1000 < 100 ? 0.25f : 1.2f * std::sin (0.013f * static_cast<float> (n));
            const auto y = -0.8f * std::sin (0.029f * static_cast<float> (n));
            const auto out = stereo.process (vantles::engine::stereo (x, y));
            // Exact equality is required: each lane must match its mono stage bit for bit.
            ASSERT_EQ (out[vantles::engine::leftLane], left.process (x)) << "sample " << n;
            ASSERT_EQ (out[vantles::engine::rightLane], right.process (y)) << "sample " << n;
        }
    }
}
