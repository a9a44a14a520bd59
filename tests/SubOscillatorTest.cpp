/*
 * These tests check SubOscillator's per-sample output against an exact sine in mode 0 and against
 * pdWaveform otherwise, and check that the phase wraps within 0 to 1. They also check that the
 * two-stage path gives the same results as nextSample. In that path, stepInto records each phase
 * and amount, and valuesOf later computes a whole run from those arrays. The oscillator's fields
 * are set directly before it is stepped.
 */
#include "engine/SubOscillator.h"

#include "engine/PdWaveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantles::engine
{
namespace
{
    TEST (SubOscillatorTest, PlaysASineOrTheChosenWaveformAndWraps)
    {
        struct Case
        {
            int pdMode, wave;
            float dcwAmount;
        };

        // Mode 0 must give a sine whatever the wave and amount. The mode 1 cases cover several
        // waves and the amounts 0, 0.6 and 1.
        const Case cases[] = {{0, 3, 0.8f}, {1, 0, 0.0f}, {1, 5, 0.6f}, {1, 7, 1.0f}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "mode " << c.pdMode << " wave " << c.wave);
            SubOscillator sub;
            sub.pdMode = c.pdMode;
            sub.wave = c.wave;
            sub.dcwAmount = c.dcwAmount;
            // At 0.013 per sample, 500 samples are 6.5 cycles, so the phase wraps six times.
            sub.increment = 0.013f;

            for (int i = 0; i < 500; ++i)
            {
                // The phase is read before nextSample because each output is compared with the
                // phase from before the step.
                const auto phase = sub.phase;
                const auto value = sub.nextSample();

                // The sine is the exact one within the float rounding.
                if (c.pdMode == 0)
                    ASSERT_NEAR (value, std::sin (6.283185307179586 * phase), 1.2e-7);
                else
                    ASSERT_EQ (value, pdWaveform (c.wave, phase, c.dcwAmount, 16.0f));

                ASSERT_GE (sub.phase, 0.0f);
                ASSERT_LT (sub.phase, 1.0f);
            }
        }
    }

    TEST (SubOscillatorTest, ARunOfRecordedSamplesIsTheSamplesInTurn)
    {
        // The engine's way: phases stepped one by one, the values of the run computed together afterwards.
        constexpr int length = 1003;

        for (const auto pdMode : { 0, 1 })
        {
            SCOPED_TRACE (pdMode);
            SubOscillator single, recorded;
            std::vector<float> phases (length), amounts (length), values (length);

            for (auto* sub : { &single, &recorded })
            {
                sub->pdMode = pdMode;
                sub->wave = 6;
                sub->increment = 0.0371f;
            }

            for (size_t i = 0; i < length; ++i)
            {
                // The amount moves as the engine's control step moves it, once per host sample.
                single.dcwAmount = recorded.dcwAmount = 0.7f - 0.0004f * static_cast<float> (i / 2);
                recorded.stepInto (phases[i], amounts[i]);
                values[i] = single.nextSample();
                // stepInto must advance the phase exactly as nextSample does, sample for sample.
                ASSERT_EQ (recorded.phase, single.phase) << i;
            }

            std::vector<float> fromRun (length);
            // Computing the whole recorded run at once must reproduce each nextSample value bit
            // for bit.
            recorded.valuesOf (phases.data(), amounts.data(), fromRun.data(), length);

            for (size_t i = 0; i < length; ++i)
                ASSERT_EQ (fromRun[i], values[i]) << i;
        }
    }
} // namespace
} // namespace vantles::engine
