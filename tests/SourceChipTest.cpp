/*
 * Tests the draggable modulation source chip: its identity, colour, size and drag description per
 * source, the drag cursor image, and the assign menu that routes the chip's source to one of
 * fourteen destinations. The SourceChipAssign fixture gives an LFO chip a state to write into.
 * Each assignment test then reads back the slots and the list of written parameters to see which
 * slot took the routing and which fields changed.
 */
#include "ui/widgets/SourceChip.h"
#include "ModulationSlotFixture.h"
#include "ui/DraggingHandCursor.h"
#include "ui/Palette.h"
#include "ui/widgets/ModulationSources.h"

#include <memory>

using namespace vantles::test;
using vantles::ui::widgets::SourceChip;
namespace matrix = vantles::ui::matrix;
namespace palette = vantles::ui::palette;

namespace
{
// Destination and source indices, and the menu item ids for "Filter cutoff" and "Output", named as
// they appear in the menu test's table.
constexpr int cutoff = 1, drive = 2, amp = 3, subLevel = 6, output = 19;
constexpr int velocity = 1, key = 2, modWheel = 3, lfo = 5;
constexpr int filterCutoffItem = 106, outputItem = 114;

class SourceChipAssign : public ModulationSlotFixture
{
protected:
    // The chip gets the fixture's state before any test runs, so its menu choices reach the
    // modulation slots.
    SourceChipAssign() { chip.setState (&state); }

    SourceChip chip { "lfo1", "LFO 1" };
};
} // namespace

TEST (SourceChip, EachSourceHasItsColourAndCarriesItsIdentifier)
{
    struct Case
    {
        const char* id;
        const char* label;
        juce::Colour colour;
        int index;
    };

    // The last case shows that ids are matched case-sensitively: an unknown id gets index 0 and
    // the generic signal colour, but the chip still keeps the id and label it was given.
    const Case cases[] = {
        { "velocity", "VEL", palette::sourceVelocity, 1 },   { "key", "KEY", palette::sourceKey, 2 },
        { "modwheel", "MOD W", palette::sourceModWheel, 3 }, { "aftertouch", "A.T.", palette::sourceAftertouch, 4 },
        { "lfo1", "LFO 1", palette::sourceLfo, 5 },          { "dcw1Env", "DCW 1 ENV", palette::sourceDcw1, 6 },
        { "dcw2Env", "DCW 2 ENV", palette::sourceDcw2, 7 },  { "LFO1", "wrong case", palette::signal, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        SourceChip chip (c.id, c.label);

        EXPECT_EQ (chip.getSourceId(), c.id);
        EXPECT_EQ (chip.getLabel(), c.label);
        EXPECT_EQ (chip.getColour(), c.colour);
        EXPECT_EQ (chip.getWidth(), 156);
        EXPECT_EQ (chip.getHeight(), 44);
        EXPECT_TRUE (chip.getWantsKeyboardFocus());

        const auto description = chip.dragDescription();
        EXPECT_TRUE (description.isString());
        EXPECT_EQ (description.toString(), c.id);
        EXPECT_EQ (vantles::ui::widgets::sourceIndexFromDescription (description), c.index);

        const auto image = snapshot (chip);
        // The dot, the card body and the top edge are read from the painted chip. The frame allows
        // a wider tolerance of 30 because its edge is blended.
        EXPECT_TRUE (near (image.getPixelAt (13, 22), c.colour)) << "the dot";
        EXPECT_TRUE (near (image.getPixelAt (100, 5), palette::card));
        EXPECT_TRUE (near (image.getPixelAt (78, 0), palette::textMuted, 30)) << "the frame";
    }
}

TEST (SourceChip, ItsCursorIsAnOpenHandWithAnOutline)
{
    const auto hand = vantles::ui::draggingHandImage();

    // Corners outside the hand stay fully transparent. The black outline and the white fill meet
    // along the top, and the palm pixel is white.
    EXPECT_EQ (hand.getBounds(), juce::Rectangle<int> (16, 16));
    EXPECT_EQ (hand.getPixelAt (0, 0), juce::Colour());
    EXPECT_EQ (hand.getPixelAt (7, 0), juce::Colours::black);
    EXPECT_EQ (hand.getPixelAt (8, 1), juce::Colours::white);
    EXPECT_EQ (hand.getPixelAt (8, 7), juce::Colours::white) << "the hot spot lies in the palm";
    EXPECT_EQ (hand.getPixelAt (15, 15), juce::Colour());
}

TEST (SourceChip, TheAssignMenuListsTheFourteenDestinationsUnderItsCaption)
{
    struct Item
    {
        int id;
        const char* text;
        int destination;
    };

    const Item expected[] = {
        { 101, "OSC 1 DCW", 4 },         { 102, "OSC 2 DCW", 5 },        { 103, "OSC 2 detune", 10 },
        { 104, "OSC 1 level", 8 },       { 105, "OSC 2 level", 9 },      { 106, "Filter cutoff", 1 },
        { 107, "Filter resonance", 14 }, { 108, "Filter envelope", 15 }, { 109, "Drive", 2 },
        { 110, "Sub level", 6 },         { 111, "Noise level", 20 },     { 112, "LFO 1 rate", 17 },
        { 113, "LFO 1 depth", 18 },      { 114, "Output", 19 },
    };

    // The table's ids run from 101 to 114 in order. Destinations follow the menu order, not index
    // order.
    ASSERT_EQ (SourceChip::assignTargets.size(), std::size (expected));

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        EXPECT_EQ (SourceChip::assignTargets[i].id, expected[i].id);
        EXPECT_EQ (SourceChip::assignTargets[i].destination, expected[i].destination) << expected[i].text;
        EXPECT_STREQ (SourceChip::assignTargets[i].text, expected[i].text);
    }

    const SourceChip chip ("dcw1Env", "DCW 1 ENV");
    const auto menu = chip.createAssignMenu();
    juce::PopupMenu::MenuItemIterator it (menu);

    // The first entry is a section header naming the chip's label, then the fourteen items in
    // table order, and nothing after them.
    ASSERT_TRUE (it.next());
    EXPECT_TRUE (it.getItem().isSectionHeader);
    EXPECT_EQ (it.getItem().text, "Assign DCW 1 ENV");

    for (const auto& item : expected)
    {
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.getItem().itemID, item.id);
        EXPECT_EQ (it.getItem().text, item.text);
    }

    EXPECT_FALSE (it.next());
}

TEST_F (SourceChipAssign, AChoiceTakesTheFirstFreeSlot)
{
    // Slot 1 already holds velocity to amp in the fixture's starting state, so slot 2 is the first
    // free one. It gets the LFO, the cutoff and the default amount of 0.35.
    chip.handleAssignMenuResult (filterCutoffItem);

    EXPECT_EQ (source (2), lfo);
    EXPECT_EQ (destination (2), cutoff);
    EXPECT_NEAR (amount (2), 0.35f, 1.0e-6f);
    EXPECT_EQ (written(), juce::StringArray ({ "mod2Amount", "mod2Dest", "mod2Source" }));
}

TEST_F (SourceChipAssign, AChoiceReplacesTheSourceOfAnExistingRouting)
{
    // The fifth argument gives slot 3 a curve of 1, which must survive when the source is
    // replaced.
    setSlot (3, key, cutoff, 0.6f, 1);

    chip.handleAssignMenuResult (filterCutoffItem);

    EXPECT_EQ (source (3), lfo);
    EXPECT_NEAR (amount (3), 0.6f, 1.0e-6f);
    EXPECT_EQ (curve (3), 1);
    // Slot 2 stays empty: a slot already aimed at the destination takes priority over the first
    // free slot.
    EXPECT_EQ (source (2), 0);
    EXPECT_EQ (written(), juce::StringArray ({ "mod3Source" }));
}

TEST_F (SourceChipAssign, WithEverySlotBusyNothingChanges)
{
    setSlot (2, key, cutoff, 0.3f);
    setSlot (3, modWheel, drive, 0.3f);
    setSlot (4, velocity, subLevel, 0.3f);

    // Slot 1 from the fixture plus slots 2 to 4 leave no slot free, and none aims at Output, so
    // slotForDestination finds no slot and returns 0.
    chip.handleAssignMenuResult (outputItem);

    EXPECT_TRUE (written().isEmpty());
    EXPECT_EQ (matrix::slotForDestination (state, output), 0);
}

TEST_F (SourceChipAssign, DismissalsUnknownItemsAndAMissingStateWriteNothing)
{
    // Result 0 is a dismissed menu, and 999 matches no item.
    chip.handleAssignMenuResult (0);
    chip.handleAssignMenuResult (999);

    SourceChip stateless ("lfo1", "LFO 1");
    // A chip with no state ignores both a menu result and a request to show the menu.
    stateless.handleAssignMenuResult (filterCutoffItem);
    stateless.showAssignMenu();

    EXPECT_TRUE (written().isEmpty());
}

TEST_F (SourceChipAssign, EveryItemRoutesTheChipsSourceToItsDestination)
{
    SourceChip velocityChip ("velocity", "VEL");
    velocityChip.setState (&state);

    for (const auto& target : SourceChip::assignTargets)
    {
        SCOPED_TRACE (target.text);
        velocityChip.handleAssignMenuResult (target.id);

        const auto slot = matrix::slotForDestination (state, target.destination);
        ASSERT_EQ (slot, 2);
        EXPECT_EQ (source (slot), velocity);
        // Clearing the slot after each item frees slot 2 again, so every item is checked against
        // the same free slot.
        matrix::clearSlot (state, slot);
    }

    EXPECT_EQ (destination (1), amp) << "slot 1 keeps velocity to amp";
}

TEST_F (SourceChipAssign, AResultArrivingAfterTheChipIsGoneDoesNothing)
{
    auto doomed = std::make_unique<SourceChip> ("key", "KEY");
    doomed->setState (&state);
    auto callback = doomed->assignMenuResultCallback();
    doomed.reset();

    // The callback outlives the chip it came from, so calling it after the chip is destroyed must
    // write nothing. The second call shows that a live chip's callback does write.
    callback (filterCutoffItem);
    EXPECT_TRUE (written().isEmpty());

    callback = chip.assignMenuResultCallback();
    callback (filterCutoffItem);
    EXPECT_EQ (source (2), lfo);
}

TEST (SourceChip, ReturnAndSpaceAskForTheMenuAndOtherKeysPassOn)
{
    // Without a state no menu opens, so the keys can be pressed without a display.
    SourceChip chip ("key", "KEY");

    // Return and Space are consumed even though no menu opens without a state. Other keys return
    // false so the parent can handle them.
    EXPECT_TRUE (chip.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (chip.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (chip.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (chip.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}
