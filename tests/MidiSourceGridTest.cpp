/*
 * Checks the grid of MIDI source chips built over the fixture's modulation state. Its chips are
 * laid out two by two with fixed margins, and each carries a source id and short label. Picking a
 * destination from a chip's assign menu writes a routing into the matrix state.
 */
#include "ui/widgets/MidiSourceGrid.h"

#include "LayoutTable.h"
#include "ModulationSlotFixture.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
class MidiSourceGridTest : public vantles::test::ModulationSlotFixture
{
protected:
    // The grid's size on the editor canvas, which the first layout table assumes.
    MidiSourceGridTest() { grid.setSize (220, 128); }

    widgets::MidiSourceGrid grid { state };
};
} // namespace

TEST_F (MidiSourceGridTest, LayoutAtTheCanvasSize)
{
    // 8-pixel margins, 28 pixels reserved above the chips, chips 100 by 44 with 4-pixel gaps.
    vantles::test::expectLayout ({
        { "velocity", *grid.sourceChips[0], { 8, 28, 100, 44 } },
        { "key", *grid.sourceChips[1], { 112, 28, 100, 44 } },
        { "mod wheel", *grid.sourceChips[2], { 8, 76, 100, 44 } },
        { "aftertouch", *grid.sourceChips[3], { 112, 76, 100, 44 } },
    });

    // At width 101 the space left is 101 - 16 - 4 = 81, split as 40 and 41 with the odd pixel
    // going to the right chip.
    grid.setSize (101, 128);
    vantles::test::expectLayout ({
        { "velocity", *grid.sourceChips[0], { 8, 28, 40, 44 } },
        { "key", *grid.sourceChips[1], { 52, 28, 41, 44 } },
    });
}

TEST_F (MidiSourceGridTest, EachChipCarriesItsSourceAndAssignsIt)
{
    const std::pair<const char*, const char*> expected[] = {
        { "velocity", "VEL" }, { "key", "KEY" }, { "modwheel", "MOD W" }, { "aftertouch", "A.T." }
    };

    for (size_t k = 0; k < grid.sourceChips.size(); ++k)
    {
        SCOPED_TRACE (expected[k].first);
        auto& chip = *grid.sourceChips[k];
        EXPECT_EQ (chip.getSourceId(), expected[k].first);
        EXPECT_EQ (chip.getLabel(), expected[k].second);

        // Empties slot 2 before each chip, so each assignment is checked landing there anew.
        setSlot (2, 0, 0, 0.0f);
        // Menu result 109 is the Drive entry. It writes destination 2 and the chip's source, k +
        // 1.
        chip.handleAssignMenuResult (109); // "Drive"
        EXPECT_EQ (source (2), (int) k + 1);
        EXPECT_EQ (destination (2), 2);
    }
}
