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
                const auto expected =
                    c.pdMode == 0 ? std::sin (6.2831855f * phase) : pdWaveform (c.wave, phase, c.dcwAmount, 16.0f);
                ASSERT_EQ (sub.nextSample(), expected);
                ASSERT_GE (sub.phase, 0.0f);
                ASSERT_LT (sub.phase, 1.0f);
            }
        }
    }
} // namespace
} // namespace vantles::engine
