/*
 * Checks how the modulation matrix turns four routing slots and a frame of source values into
 * per-destination sums and an amplitude multiplier. Slots on the same destination add, an
 * exponential curve squares the source value but keeps its sign, and slots with no source, no
 * destination, zero amount or an unknown source add nothing.
 */
#include "engine/ModulationMatrix.h"

#include <gtest/gtest.h>

using namespace vantles::engine;

namespace
{
constexpr int lfo = static_cast<int> (ModSource::lfo1);
constexpr int velocitySource = static_cast<int> (ModSource::velocity);

// Eight source values: velocity second, the fixed value 0.5 third, the LFO sixth, the rest zero.
// Slots not given are value-initialised.
ModulationSums evaluate (std::array<ModSlot, 4> slots, float velocity, float lfoValue)
{
    return evaluateModulation (slots, { 0.0f, velocity, 0.5f, 0.0f, 0.0f, lfoValue, 0.0f, 0.0f });
}
} // namespace

TEST (ModulationMatrix, AmplitudeSlotScalesByVelocity)
{
    struct Case
    {
        float amount, velocity, multiplier;
    };

    // Positive 0.5 scales from 0.5 at velocity 0 up to 1 at velocity 1. Amount -1 works the other
    // way, giving 1 at velocity 0 and 0 at velocity 1. Zero amount leaves 1.
    for (const auto& c : { Case { 0.5f, 1.0f, 1.0f }, Case { 0.5f, 0.0f, 0.5f }, Case { -1.0f, 1.0f, 0.0f },
                           Case { -1.0f, 0.0f, 1.0f }, Case { 0.0f, 0.0f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "amount " << c.amount << ", velocity " << c.velocity);
        const auto sums = evaluate ({ ModSlot { velocitySource, static_cast<int> (ModDestination::amp), c.amount, 0 } }, c.velocity, 0.0f);
        EXPECT_FLOAT_EQ (sums.ampMultiplier, c.multiplier);
    }
}

TEST (ModulationMatrix, ExponentialCurveKeepsTheSign)
{
    const auto pitch = static_cast<int> (ModDestination::pitch);
    // Curve 1 squares -0.5 to 0.25 and restores the sign, giving -0.25 × 48. Curve 0 passes -0.5
    // through, giving -0.5 × 48.
    EXPECT_FLOAT_EQ (evaluate ({ ModSlot { lfo, pitch, 1.0f, 1 } }, 1.0f, -0.5f)[ModDestination::pitch], -0.25f * 48.0f);
    EXPECT_FLOAT_EQ (evaluate ({ ModSlot { lfo, pitch, 1.0f, 0 } }, 1.0f, -0.5f)[ModDestination::pitch], -0.5f * 48.0f);
}

TEST (ModulationMatrix, SlotsOnOneDestinationAddUp)
{
    const auto cutoff = static_cast<int> (ModDestination::cutoff);
    const auto sums = evaluate ({ ModSlot { velocitySource, cutoff, 1.0f, 0 }, ModSlot { velocitySource, cutoff, 1.0f, 0 } }, 1.0f, 0.0f);
    // Two full-amount velocity slots at velocity 1 give 48 each, summing to 96.
    EXPECT_FLOAT_EQ (sums[ModDestination::cutoff], 96.0f);
}

TEST (ModulationMatrix, InactiveSlotsContributeNothing)
{
    const auto drive = static_cast<int> (ModDestination::drive);
    // Source 0, destination 0, zero amount and out-of-range source 99 are each inert.
    const auto sums = evaluate ({ ModSlot { 0, drive, 1.0f, 0 }, ModSlot { velocitySource, 0, 1.0f, 0 }, ModSlot { velocitySource, drive, 0.0f, 0 },
                                  ModSlot { 99, drive, 1.0f, 0 } },
                                1.0f, 0.0f);

    for (const auto value : sums.sums)
        EXPECT_EQ (value, 0.0f);

    // With no active amp slot the multiplier stays exactly 1.
    EXPECT_EQ (sums.ampMultiplier, 1.0f);
}
