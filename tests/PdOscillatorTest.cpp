/*
 * Tests the phase-distortion oscillator, run at an 88200 Hz rate, and its stereo pair form. The
 * tests cover the reset done by prepare, exact pitch without drift, the drift range and how drift
 * holds, the fall of DCW depth with rising pitch, and the pulse that is band-limited only near its
 * edges. They also cover hard sync: the follower restarts partway into its step, its restart step
 * is corrected, and a silent leader leaves it untouched. Aliasing is measured with
 * inharmonicPowerDb against naive versions built in the test. A run of more than a minute checks a
 * backward-running oscillator and its ability to sync a follower. Sync depends on stepping order,
 * because the follower reads the flags its partner set on its last step, so the tests step the
 * oscillators in a fixed order.
 */
#include "engine/PdOscillator.h"

#include "engine/PdWaveform.h"

#include "AliasMeasure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vantles::engine
{
namespace
{
    // At this rate an increment of 1/60 is 1470 Hz and one second is 88200 samples, which the
    // expected counts below rely on.
    constexpr double oversampledRate = 88200.0;

    // prepare runs before the fields are set, because it resets the phase and drift state. The
    // normalisation gain is taken from the table by wave index.
    PdOscillator preparedOscillator (int wave, float frequency)
    {
        PdOscillator osc;
        osc.prepare (oversampledRate);
        osc.wave = wave;
        osc.frequency = frequency;
        osc.normalisationGain = waveNormalisationGains()[wave];
        return osc;
    }

    // DCW envelope that jumps straight to full level and stays there.
    void openDcwEnvelope (PdOscillator& osc)
    {
        // The values are passed in the envelope's parameter order; the comment above states the
        // intended shape.
        osc.dcwEnvelope.setParameters ({0.0f, 0.0f, 1.0f, 0.1f});
        osc.dcwEnvelope.noteOn();
    }

    TEST (PdOscillatorTest, PrepareSetsRatesAndDriftCoefficient)
    {
        PdOscillator osc;
        // The phase and drift value are set to non-zero values first, so the checks show that
        // prepare clears them.
        osc.phase = 0.4f;
        osc.driftValue = 0.3f;
        osc.prepare (oversampledRate);

        EXPECT_FLOAT_EQ (osc.inverseSampleRate, 1.0f / 88200.0f);
        EXPECT_NEAR (osc.driftCoefficient, 0.000021371f, 1.0e-9f);
        EXPECT_EQ (osc.phase, 0.0f);
        EXPECT_EQ (osc.driftValue, 0.0f);

        // A zero rate gives a zero inverse rate and drift coefficient, so the phase never advances
        // and two samples in a row are equal.
        osc.prepare (0.0);
        EXPECT_EQ (osc.inverseSampleRate, 0.0f);
        EXPECT_EQ (osc.driftCoefficient, 0.0f);
        EXPECT_EQ (osc.nextSample(), osc.nextSample());
    }

    TEST (PdOscillatorTest, AStereoPairPlaysEachSideAsASingleOscillatorWould)
    {
        // Two pairs that sync each other, with drift and other frequencies left and right, against four single
        // oscillators wired and stepped as the engine steps its pairs: oscillator 1 left, right, oscillator 2 left,
        // right.
        for (const auto wave : { 1, 5, 8 })
        {
            SCOPED_TRACE (wave);
            // The last frequency is negative, so one lane of the second pair runs backwards.
            const float frequencies[] = { 220.0f, 221.3f, 331.7f, -329.1f };
            const std::uint64_t seeds[] = { 0xA1A1A1A1, 0xA2A2A2A2, 0xB1B1B1B1, 0xB2B2B2B2 };
            std::array<PdOscillator, 4> singles;
            std::array<StereoPdOscillator, 2> pairs;

            const auto setUp = [wave] (auto& osc)
            {
                osc.prepare (oversampledRate);
                osc.wave = wave;
                osc.normalisationGain = waveNormalisationGains()[wave];
                osc.pulseWidth = 0.3f;
                osc.dcwDepth = 0.8f;
                osc.driftAmount = 0.7f;
                osc.syncEnabled = true;
                osc.dcwEnvelope.setParameters ({ 0.01f, 0.05f, 0.4f, 0.1f });
                osc.dcwEnvelope.noteOn();
            };

            for (size_t i = 0; i < 4; ++i)
            {
                setUp (singles[i]);
                singles[i].frequency = frequencies[i];
                singles[i].driftState = seeds[i];
                // i ^ 2 pairs 0 with 2 and 1 with 3, so each single syncs to the oscillator on the
                // same side of the other pair, as pairs[1 - i] does for the pairs.
                singles[i].syncPartner = &singles[i ^ 2];
            }

            for (size_t i = 0; i < 2; ++i)
            {
                setUp (pairs[i]);
                pairs[i].frequency = stereo (frequencies[2 * i], frequencies[2 * i + 1]);
                pairs[i].driftState = { seeds[2 * i], seeds[2 * i + 1] };
                pairs[i].syncPartner = &pairs[1 - i];
            }

            // Pairs step 0 then 1, and singles step 0 and 1 then 2 and 3, so every sync flag is
            // read at the same point in both set-ups.
            for (int n = 0; n < 20000; ++n)
            {
                for (size_t i = 0; i < 2; ++i)
                {
                    const auto values = pairs[i].nextSample();
                    const auto left = singles[2 * i].nextSample();
                    const auto right = singles[2 * i + 1].nextSample();
                    ASSERT_EQ (values[leftLane], left) << "pair " << i << " sample " << n;
                    ASSERT_EQ (values[rightLane], right) << "pair " << i << " sample " << n;
                    // Lanes 2 and 3 of the pair's output must also carry the left and right values
                    // exactly.
                    ASSERT_EQ (values[2], left);
                    ASSERT_EQ (values[3], right);
                    ASSERT_EQ (pairs[i].phase[leftLane], singles[2 * i].phase);
                    ASSERT_EQ (pairs[i].phase[rightLane], singles[2 * i + 1].phase);
                }
            }
        }
    }

    TEST (PdOscillatorTest, WithoutDriftThePitchIsExact)
    {
        auto osc = preparedOscillator (0, 440.0f);
        osc.driftAmount = 0.0f;

        for (int i = 0; i < 100; ++i)
        {
            osc.nextSample();
            // Exact equality shows that no drift factor is applied when the drift amount is zero.
            ASSERT_EQ (osc.increment, 440.0f * osc.inverseSampleRate);
        }
    }

    TEST (PdOscillatorTest, DriftStaysWithinFifteenCentsAndHoldsWhenSwitchedOff)
    {
        auto osc = preparedOscillator (0, 440.0f);
        osc.driftState = 0xA1A1A1A1;
        osc.driftAmount = 1.0f;

        const auto nominal = 440.0f * osc.inverseSampleRate;
        // Fifteen cents is a frequency ratio of 2^(15/1200) ≈ 1.0087. The bounds allow a relative
        // error of 1e-6 either side for rounding.
        const auto widest = std::pow (2.0f, 15.0f / 1200.0f);
        auto largestDeviation = 0.0f;

        for (int i = 0; i < 200000; ++i)
        {
            osc.nextSample();
            const auto ratio = osc.increment / nominal;
            ASSERT_LE (ratio, widest * 1.000001f);
            ASSERT_GE (ratio, 1.0f / widest / 1.000001f);
            largestDeviation = std::max (largestDeviation, std::abs (ratio - 1.0f));
        }

        EXPECT_GT (largestDeviation, 0.0f);

        // Switching drift off restores the nominal increment at once but freezes the drift value
        // and its random state. Switching it back on therefore continues from where it stopped.
        const auto heldValue = osc.driftValue;
        const auto heldState = osc.driftState;
        osc.driftAmount = 0.0f;
        osc.nextSample();
        EXPECT_EQ (osc.increment, nominal);
        EXPECT_EQ (osc.driftValue, heldValue);
        EXPECT_EQ (osc.driftState, heldState);
    }

    TEST (PdOscillatorTest, DistortionFadesOutAsThePitchRises)
    {
        struct Case
        {
            float frequency, expectedAmount;
        };

        // At 88200 Hz an increment of 1/60 is 1470 Hz.
        const Case cases[] = {{0.0f, 1.0f}, {367.5f, 0.75f}, {735.0f, 0.5f}, {1470.0f, 0.0f}, {5000.0f, 0.0f}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.frequency);
            auto osc = preparedOscillator (0, c.frequency);
            openDcwEnvelope (osc);
            osc.nextSample();
            EXPECT_NEAR (osc.dcwAmount, c.expectedAmount, 1.0e-5f);
        }

        // At 0 Hz the depth alone sets the amount, so a depth of 0.3 gives 0.3.
        auto shallow = preparedOscillator (0, 0.0f);
        openDcwEnvelope (shallow);
        shallow.dcwDepth = 0.3f;
        shallow.nextSample();
        EXPECT_FLOAT_EQ (shallow.dcwAmount, 0.3f);
    }

    // True when the phase lies within one increment of the wrap at 0/1 or of the falling edge at
    // pulseWidth, measured around the circle. At 1000.3 Hz the increment is about 0.0113, so phase
    // 0.995 counts (0.005 from the wrap) and 0.98 does not.
    bool nearAnEdge (float phase, float pulseWidth, float increment)
    {
        const auto distance = [increment] (float x)
        {
            const auto wrapped = x - std::floor (x);
            return std::min (wrapped, 1.0f - wrapped) < increment;
        };

        return distance (phase) || distance (phase - pulseWidth);
    }

    TEST (PdOscillatorTest, PulseIsOffsetByItsMeanAndBandLimitedOnlyAtItsEdges)
    {
        for (const auto width : {0.1f, 0.25f, 0.5f, 0.8f})
        {
            SCOPED_TRACE (width);
            auto osc = preparedOscillator (8, 1000.3f);
            // A gain of 1 lets the output be compared directly with the unscaled naive pulse.
            osc.normalisationGain = 1.0f;
            osc.pulseWidth = width;
            openDcwEnvelope (osc);

            // A ±1 pulse already averages 2w − 1, and the offset adds the same again, so the
            // expected mean is twice the offset. For w = 0.25 the pulse takes values 0.5 and −1.5
            // and averages −1.
            const auto offset = 2.0f * width - 1.0f;
            const auto increment = osc.frequency * osc.inverseSampleRate;
            double sum = 0.0;
            int correctedSamples = 0;
            const int numSamples = 88200;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto phase = osc.phase;
                const auto value = osc.nextSample();
                const auto naive = (phase < width ? 1.0f : -1.0f) + offset;
                sum += value;

                // Away from both edges the output must equal the naive value exactly. Near them,
                // at least 1000 samples must differ over a second of about 1000 cycles, each with
                // two edges.
                if (nearAnEdge (phase, width, increment))
                    correctedSamples += value != naive ? 1 : 0;
                else
                    ASSERT_EQ (value, naive) << "phase " << phase;
            }

            EXPECT_GT (correctedSamples, 1000);
            EXPECT_NEAR (sum / numSamples, 2.0 * offset, 0.01);
        }
    }

    TEST (PdOscillatorTest, SyncRestartsTheFollowerWhereThePartnerWrapped)
    {
        auto leader = preparedOscillator (0, 310.0f);
        auto follower = preparedOscillator (1, 1234.5f);
        follower.syncPartner = &leader;
        follower.syncEnabled = true;
        int restarts = 0;

        for (int i = 0; i < 20000; ++i)
        {
            leader.nextSample();
            const auto phaseBefore = follower.phase;
            follower.nextSample();

            // The follower restarts as far into its own step as the leader wrapped into its step.
            const auto expected = leader.wrapped ? (1.0f - leader.wrapFraction) * follower.increment
                                                 : phaseBefore + follower.increment;
            ASSERT_NEAR (follower.phase, expected - std::floor (expected), 1.0e-6f) << "sample " << i;
            restarts += leader.wrapped ? 1 : 0;
        }

        // 310 Hz × 20000 / 88200 ≈ 70.3 cycles, which gives 70 wraps.
        EXPECT_EQ (restarts, 70); // 20000 samples of 310 Hz at 88200 Hz
    }

    TEST (PdOscillatorTest, SyncToASilentPartnerLeavesTheFollowerFreeRunning)
    {
        auto silentLeader = preparedOscillator (0, 0.0f);
        auto follower = preparedOscillator (5, 523.0f);
        // The copy is made before sync is wired, so it is an identical free-running twin. A 0 Hz
        // leader never wraps, so the two must never differ.
        auto unsynced = follower;
        follower.syncPartner = &silentLeader;
        follower.syncEnabled = true;

        for (int i = 0; i < 5000; ++i)
        {
            silentLeader.nextSample();
            ASSERT_EQ (follower.nextSample(), unsynced.nextSample()) << "sample " << i;
        }
    }

    TEST (PdOscillatorTest, SyncCorrectionKeepsEveryWaveformBounded)
    {
        constexpr auto pulseWidth = 0.3f;

        for (int wave = 0; wave < 9; ++wave)
        {
            SCOPED_TRACE (wave);
            auto leader = preparedOscillator (0, 220.7f);
            // Four and a half follower cycles per leader cycle: every reset jumps across half a cycle.
            auto follower = preparedOscillator (wave, 993.15f);
            follower.normalisationGain = 1.0f;
            follower.pulseWidth = pulseWidth;
            follower.syncPartner = &leader;
            follower.syncEnabled = true;
            openDcwEnvelope (follower);

            auto peak = 0.0f;
            auto corrections = 0;

            for (int i = 0; i < 20000; ++i)
            {
                // The follower reads the flag its partner raised on the previous sample.
                const auto value = follower.nextSample();
                // The follower is stepped before the leader here, so the flag it reads always
                // comes from the leader's previous step.
                leader.nextSample();
                ASSERT_TRUE (std::isfinite (value));
                peak = std::max (peak, std::abs (value));
                // A non-zero pendingSyncStep marks a sample on which a restart correction is still
                // to be applied.
                corrections += follower.pendingSyncStep != 0.0f ? 1 : 0;
            }

            // One per leader cycle. The pulse restarts from its low half, a jump of 2 that its own rising edge at
            // phase 0 already band-limits, so it needs no second half.
            if (wave == 8)
                EXPECT_EQ (corrections, 0);
            else
                EXPECT_GE (corrections, 49);

            // The corrected samples mix the old and the new level, so they stay within the waveform's range; the
            // pulse also band-limits its own rising edge at the restart, which adds one more step.
            const auto bound = wave == 8 ? 1.0f + std::abs (2.0f * pulseWidth - 1.0f) + 4.0f : 1.0f;
            EXPECT_LE (peak, bound + 1.0e-5f);
        }
    }

    TEST (PdOscillatorTest, PulseWidthWaveAliasesFarLessThanTheNaivePulse)
    {
        constexpr float frequency = 2300.0f;
        constexpr int numSamples = 1 << 16;

        for (const auto width : {0.5f, 0.3f, 0.1f})
        {
            SCOPED_TRACE (width);
            auto osc = preparedOscillator (8, frequency);
            osc.pulseWidth = width;
            std::vector<float> output, naive;

            for (int i = 0; i < numSamples; ++i)
            {
                // The naive value is built from the same phase before the step, with the same
                // offset and gain, so the two differ only in band-limiting.
                naive.push_back (((osc.phase < width ? 1.0f : -1.0f) + 2.0f * width - 1.0f) * osc.normalisationGain);
                output.push_back (osc.nextSample());
            }

            const auto corrected = test::inharmonicPowerDb (output, oversampledRate, frequency);
            const auto uncorrected = test::inharmonicPowerDb (naive, oversampledRate, frequency);
            // The corrected output must carry at least 25 dB less power away from the harmonics of
            // the pitch.
            EXPECT_LT (corrected, uncorrected - 25.0);
        }
    }

    TEST (PdOscillatorTest, SyncCorrectionLowersTheAliasingOfTheRestart)
    {
        constexpr float leaderFrequency = 1318.51f;
        constexpr int numSamples = 1 << 16;

        struct Case
        {
            const char* name;
            int wave;
            float ratio;
            bool followerFirst; // oscillator 1 follows oscillator 2 and reads the flag one sample late
        };

        const Case cases[] = {
            {"cosine after", 0, 2.71f, false}, {"cosine first", 0, 2.71f, true},
            {"pwm after", 8, 2.37f, false},    {"pwm first", 8, 2.37f, true},
            {"restrapezoid after", 7, 1.61f, false}, {"restrapezoid first", 7, 3.29f, true},
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto leader = preparedOscillator (0, leaderFrequency);
            auto follower = preparedOscillator (c.wave, leaderFrequency * c.ratio);
            follower.pulseWidth = 0.4f;
            follower.syncPartner = &leader;
            follower.syncEnabled = true;

            // The same restarts without band-limiting: the follower's phase starts again exactly where the
            // leader wrapped.
            const double followerIncrement = follower.frequency * follower.inverseSampleRate;
            double lastWrap = 0.0;
            std::vector<float> output, naive;

            for (int i = 0; i < numSamples; ++i)
            {
                if (c.followerFirst)
                {
                    output.push_back (follower.nextSample());
                    leader.nextSample();
                }
                else
                {
                    leader.nextSample();
                    output.push_back (follower.nextSample());
                }

                const auto cycles = (i - lastWrap) * followerIncrement;
                const auto phase = static_cast<float> (cycles - std::floor (cycles));
                // The naive pulse matches the oscillator's offset form. Other waves go through
                // pdWaveform with the follower's current DCW amount, so only the restart handling
                // differs.
                const auto shape = c.wave == 8 ? (phase < follower.pulseWidth ? 1.0f : -1.0f) + 2.0f * follower.pulseWidth - 1.0f
                                               : pdWaveform (c.wave, phase, follower.dcwAmount, 16.0f);
                naive.push_back (shape * follower.normalisationGain);

                if (leader.wrapped)
                    lastWrap = i + static_cast<double> (leader.wrapFraction);
            }

            const auto corrected = test::inharmonicPowerDb (output, oversampledRate, leaderFrequency);
            const auto uncorrected = test::inharmonicPowerDb (naive, oversampledRate, leaderFrequency);
            // The restarts must carry at least 15 dB less power away from the leader's harmonics
            // than the naive restarts.
            EXPECT_LT (corrected, uncorrected - 15.0);
        }
    }

    TEST (PdOscillatorTest, ANegativeFrequencyRunsTheWaveBackwardsAtItsPitchForAsLongAsItPlays)
    {
        // Over a minute: long enough for a phase that ran down without limit to stop moving in float.
        constexpr int numSamples = static_cast<int> (70 * oversampledRate);
        // With 70 seconds that is 6174000 samples, and the wrap count is taken over the final
        // 88200 samples.
        constexpr int lastSecond = numSamples - static_cast<int> (oversampledRate);
        auto osc = preparedOscillator (5, -300.0f);
        openDcwEnvelope (osc);
        osc.dcwDepth = 0.5f;
        int wraps = 0;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto phase = osc.phase;
            const auto value = osc.nextSample();
            ASSERT_TRUE (phase >= 0.0f && phase < 1.0f) << "sample " << i;
            // The phase must end below its start plus half an increment, or plus 1 across a wrap.
            ASSERT_LT (osc.phase, phase + 0.5f * osc.increment + (osc.wrapped ? 1.0f : 0.0f)) << "sample " << i;
            // Away from sync, the output must equal the waveform at the phase before the step,
            // times the gain, exactly.
            ASSERT_EQ (value, pdWaveform (5, phase, osc.dcwAmount, 16.0f) * osc.normalisationGain) << "sample " << i;
            wraps += i >= lastSecond && osc.wrapped ? 1 : 0;
        }

        // At 300 Hz the last second must hold about 300 wraps, which shows the pitch still holds
        // after more than a minute.
        EXPECT_NEAR (wraps, 300, 1);

        // Its backward wraps restart a synced follower as forward ones do.
        auto follower = preparedOscillator (1, 1234.5f);
        follower.syncPartner = &osc;
        follower.syncEnabled = true;
        int restarts = 0;

        for (int i = 0; i < 20000; ++i)
        {
            // freeRunning is where the follower's phase would land with no restart, so a gap
            // larger than 1e-4 marks a restart.
            const auto freeRunning = follower.phase + follower.frequency * follower.inverseSampleRate;
            osc.nextSample();
            follower.nextSample();
            ASSERT_TRUE (follower.phase >= 0.0f && follower.phase < 1.0f) << "sample " << i;
            restarts += std::abs (follower.phase - (freeRunning - std::floor (freeRunning))) > 1.0e-4f ? 1 : 0;
        }

        // 300 Hz × 20000 / 88200 ≈ 68.03, so about 68 backward wraps restart the follower.
        EXPECT_NEAR (restarts, 68, 1); // 20000 samples of 300 Hz at 88200 Hz
    }

} // namespace
} // namespace vantles::engine
