/*
 * Checks the modulation-matrix helpers against a real processor. Each test starts from the
 * fixture's default state, where slot 1 routes velocity to amp at 0.5. It arranges slots with
 * setSlot, which also clears the gesture counters, then calls one matrix function. It then
 * compares parameter values and the sorted list from written(). Because written() also expects
 * every touched parameter to hold exactly one complete gesture, each comparison checks both which
 * parameters changed and that each change was one begin, change and end.
 */
#include "ModulationSlotFixture.h"

using namespace vantles::test;
namespace matrix = vantles::ui::matrix;

namespace
{
// Destination choice indices as the tests use them; amp matches the destination of the default
// slot 1, as the choiceIndex check further down confirms.
constexpr int amp = 3, cutoff = 1, drive = 2, drift = 16;
// Source choice indices, where 0 means no source; they follow the order of the short source labels
// (VEL 1, KEY 2, MWHL 3, LFO1 5).
constexpr int velocity = 1, key = 2, modWheel = 3, lfo = 5;

// Empty subclass that groups these tests under the name ModulationSlots.
class ModulationSlots : public ModulationSlotFixture
{
};
} // namespace

TEST_F (ModulationSlots, TheDefaultStateRoutesVelocityToAmpInSlotOne)
{
    EXPECT_EQ (matrix::slotForDestination (state, amp), 1);
    // slotForDestination returns 0 when no slot routes to the destination.
    EXPECT_EQ (matrix::slotForDestination (state, cutoff), 0);
    // The default amount of 0.5 shows as a signed whole percent, +50.
    EXPECT_EQ (matrix::describeModulation (state, amp), juce::String::fromUTF8 ("Modulating: Velocity \xc2\xb7 +50 %"));
    EXPECT_EQ (matrix::describeModulation (state, cutoff), "");
}

// Slot 1 holds the default velocity routing, so slot 2 is the first without a source; a new
// routing gets amount 0.35 and writes source, destination and amount, but not the curve.
TEST_F (ModulationSlots, ANewRoutingTakesTheFirstSlotWithoutSource)
{
    EXPECT_TRUE (matrix::assignSource (state, lfo, cutoff));

    EXPECT_EQ (source (2), lfo);
    EXPECT_EQ (destination (2), cutoff);
    EXPECT_NEAR (amount (2), 0.35f, 1.0e-6f);
    // written() sorts its list, so this order is alphabetical and not the order of the writes.
    EXPECT_EQ (written(), juce::StringArray ({"mod2Amount", "mod2Dest", "mod2Source"}));
    EXPECT_EQ (matrix::slotForDestination (state, cutoff), 2);
}

TEST_F (ModulationSlots, ASilentSlotAimedAtTheDestinationIsReusedAndRevived)
{
    // Slot 3 already aims at cutoff with no source and zero amount, so it wins over the earlier
    // free slot 2, and its destination needs no write.
    setSlot (3, 0, cutoff, 0.0f);

    EXPECT_TRUE (matrix::assignSource (state, key, cutoff));

    EXPECT_EQ (source (3), key);
    EXPECT_NEAR (amount (3), 0.35f, 1.0e-6f);
    EXPECT_EQ (source (2), 0) << "the free slot 2 stays free";
    EXPECT_EQ (written(), juce::StringArray ({"mod3Amount", "mod3Source"}));
}

TEST_F (ModulationSlots, ASharedDestinationKeepsItsSlotAmountAndCurve)
{
    setSlot (2, velocity, cutoff, -0.6f);
    // Curve ids use the matrix prefix, unlike the other slot ids; the setSlot call that follows
    // resets every counter, so this write does not show in written().
    setPlain (processor, "matrix2Curve", 1.0f);
    setSlot (3, key, cutoff, 0.2f);

    // Slots 2 and 3 both aim at cutoff; the first of them takes the new source, and its amount of
    // -0.6 and curve of 1 are kept.
    EXPECT_TRUE (matrix::assignSource (state, modWheel, cutoff));

    EXPECT_EQ (source (2), modWheel);
    EXPECT_NEAR (amount (2), -0.6f, 1.0e-6f);
    EXPECT_EQ (juce::roundToInt (plain (processor, "matrix2Curve")), 1);
    EXPECT_EQ (source (3), key) << "later slots with the same destination stay";
    EXPECT_EQ (written(), juce::StringArray ({"mod2Source"}));
}

TEST_F (ModulationSlots, FullSlotsTakeNoNewRoutingAndNothingIsWritten)
{
    setSlot (2, key, cutoff, 0.3f);
    setSlot (3, lfo, drive, 0.3f);
    setSlot (4, modWheel, 12, 0.3f);

    // Slots 1 to 4 all have a source and none aims at drift, so there is neither a free slot nor
    // one to reuse.
    EXPECT_FALSE (matrix::assignSource (state, lfo, drift));
    EXPECT_TRUE (written().isEmpty());

    // A zero source or zero destination also gives false and writes nothing.
    EXPECT_FALSE (matrix::assignSource (state, 0, cutoff));
    EXPECT_FALSE (matrix::assignSource (state, lfo, 0));
    EXPECT_TRUE (written().isEmpty());
}

TEST_F (ModulationSlots, ClearingADestinationClearsEverySlotAimedAtIt)
{
    setSlot (2, key, cutoff, 0.3f);
    setSlot (4, lfo, cutoff, -0.8f);

    matrix::clearDestination (state, cutoff);

    for (const auto slot : {2, 4})
    {
        SCOPED_TRACE (slot);
        // Only source and amount are zeroed; the destination is left in place.
        EXPECT_EQ (source (slot), 0);
        EXPECT_EQ (amount (slot), 0.0f);
        EXPECT_EQ (destination (slot), cutoff) << "the destination stays";
    }

    EXPECT_EQ (source (1), velocity) << "other routings stay";
    // The destinations still point at cutoff, yet slotForDestination reports 0, so a slot without
    // a source does not count as a routing.
    EXPECT_EQ (matrix::slotForDestination (state, cutoff), 0);
    EXPECT_EQ (written(), juce::StringArray ({"mod2Amount", "mod2Source", "mod4Amount", "mod4Source"}));
}

TEST_F (ModulationSlots, ClearingASlotKeepsItsDestinationAndCurve)
{
    setSlot (3, lfo, drive, -0.7f, 1);

    // Same rule as clearDestination, for one slot: only source and amount are written, and
    // destination and curve stay.
    matrix::clearSlot (state, 3);

    EXPECT_EQ (source (3), 0);
    EXPECT_EQ (amount (3), 0.0f);
    EXPECT_EQ (destination (3), drive);
    EXPECT_EQ (curve (3), 1);
    EXPECT_EQ (written(), juce::StringArray ({"mod3Amount", "mod3Source"}));
}

TEST_F (ModulationSlots, SlotParametersAreNamedAfterTheirSlot)
{
    EXPECT_EQ (matrix::sourceParameterId (2), "mod2Source");
    EXPECT_EQ (matrix::destinationParameterId (3), "mod3Dest");
    EXPECT_EQ (matrix::amountParameterId (4), "mod4Amount");
    EXPECT_EQ (matrix::curveParameterId (1), "matrix1Curve");

    // choiceIndex gives the current index of a choice parameter, and -1 for a parameter that is no
    // choice or does not exist.
    EXPECT_EQ (matrix::choiceIndex (state, "mod1Dest"), amp);
    EXPECT_EQ (matrix::choiceIndex (state, "mod1Amount"), -1) << "no choice";
    EXPECT_EQ (matrix::choiceIndex (state, "mod5Dest"), -1) << "absent";
}

TEST_F (ModulationSlots, DescriptionsRoundTheAmountToAWholePercent)
{
    setSlot (1, lfo, amp, -0.5f);
    // A negative amount keeps its minus sign; zero is printed with a plus sign, +0.
    EXPECT_EQ (matrix::describeModulation (state, amp), juce::String::fromUTF8 ("Modulating: LFO 1 \xc2\xb7 -50 %"));

    setSlot (1, lfo, amp, 0.0f);
    EXPECT_EQ (matrix::describeModulation (state, amp), juce::String::fromUTF8 ("Modulating: LFO 1 \xc2\xb7 +0 %"));

    // A slot with no source describes as empty even with a nonzero amount.
    setSlot (1, 0, amp, 0.5f);
    EXPECT_EQ (matrix::describeModulation (state, amp), "");
}

TEST_F (ModulationSlots, ChoiceWritesAreOneGestureAndIgnoreWhatIsNoChoice)
{
    matrix::setChoiceIndex (state, "matrix3Curve", 1);
    EXPECT_EQ (juce::roundToInt (plain (processor, "matrix3Curve")), 1);
    EXPECT_EQ (written(), juce::StringArray ({"matrix3Curve"}));

    resetCounts();
    // A parameter that is no choice and an unknown id are both ignored without a gesture.
    matrix::setChoiceIndex (state, "mod2Amount", 1);
    matrix::setChoiceIndex (state, "noSuchParameter", 1);
    EXPECT_TRUE (written().isEmpty());

    // The destination list ends at index 22, so 99 is clamped to it.
    matrix::setChoiceIndex (state, "mod2Dest", 99);
    EXPECT_EQ (destination (2), 22) << "indices past the list land on its last entry";
}

TEST_F (ModulationSlots, AmountParametersExistForSlotsOneToFour)
{
    EXPECT_EQ (matrix::amountParameter (state, 0), nullptr);
    EXPECT_EQ (matrix::amountParameter (state, -1), nullptr);
    EXPECT_EQ (matrix::amountParameter (state, 5), nullptr);
    // For slots 1 to 4 it returns the processor's own parameter object, compared here by address.
    EXPECT_EQ (matrix::amountParameter (state, 3), &parameter (processor, "mod3Amount"));
}

TEST_F (ModulationSlots, OnlyASilentSlotIsRevived)
{
    // An amount of 0.0005 counts as silent and is raised to 0.35, while -0.002 below counts as set
    // and is kept, so the threshold lies between those magnitudes.
    setSlot (2, key, cutoff, 0.0005f);
    matrix::ensureSlotAmount (state, 2);
    EXPECT_NEAR (amount (2), 0.35f, 1.0e-6f);

    setSlot (2, key, cutoff, -0.002f);
    matrix::ensureSlotAmount (state, 2);
    EXPECT_NEAR (amount (2), -0.002f, 1.0e-6f);
    // setSlot cleared the counters after the first revival, so this only checks that the second
    // call wrote nothing.
    EXPECT_TRUE (written().isEmpty());
}
