#include "engine/SubOscillator.h"

#include "engine/PdWaveform.h"

#include <gtest/gtest.h>

#include <cmath>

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

        const Case cases[] = {{0, 3, 0.8f}, {1, 0, 0.0f}, {1, 5, 0.6f}, {1, 7, 1.0f}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "mode " << c.pdMode << " wave " << c.wave);
            SubOscillator sub;
            sub.pdMode = c.pdMode;
            sub.wave = c.wave;
            sub.dcwAmount = c.dcwAmount;
            sub.increment = 0.013f;

            for (int i = 0; i < 500; ++i)
            {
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

    TEST (SubOscillatorTest, TwoSamplesAtOnceAreTwoSamplesInTurn)
    {
        for (const auto pdMode : { 0, 1 })
        {
            SCOPED_TRACE (pdMode);
            SubOscillator single, twice;

            for (auto* sub : { &single, &twice })
            {
                sub->pdMode = pdMode;
                sub->wave = 6;
                sub->dcwAmount = 0.7f;
                sub->increment = 0.0371f;
            }

            for (int i = 0; i < 1000; ++i)
            {
                const auto pair = twice.nextTwoSamples();
                const auto first = single.nextSample();
                const auto second = single.nextSample();
                ASSERT_EQ (pair[leftLane], first) << i;
                ASSERT_EQ (pair[rightLane], second) << i;
                ASSERT_EQ (twice.phase, single.phase) << i;
            }
        }
    }
} // namespace
} // namespace vantles::engine
