/*
 * Checks the envelope source list's two chips. It tests their bounds at the full size and with the
 * height cut short, and checks that each chip's assign-menu result writes a source and a
 * destination into a modulation slot of the fixture's shared state.
 */
#include "ui/widgets/EnvelopeSourceList.h"

#include "LayoutTable.h"
#include "ModulationSlotFixture.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
class EnvelopeSourceListTest : public vantles::test::ModulationSlotFixture
{
protected:
    EnvelopeSourceListTest() { list.setSize (220, 128); }

    widgets::EnvelopeSourceList list { state };
};
} // namespace

TEST_F (EnvelopeSourceListTest, LayoutAtTheCanvasSize)
{
    vantles::test::expectLayout ({
        { "dcw 1", *list.dcw1Chip, { 8, 28, 204, 44 } },
        { "dcw 2", *list.dcw2Chip, { 8, 76, 204, 44 } },
    });

    // At height 90 the first chip is unchanged and the second keeps its top at 76, but its height
    // shrinks to 6, so the bottom margin of 8 is kept: 76 + 6 + 8 = 90.
    list.setSize (220, 90);
    vantles::test::expectLayout ({
        { "dcw 1", *list.dcw1Chip, { 8, 28, 204, 44 } },
        { "dcw 2", *list.dcw2Chip, { 8, 76, 204, 6 } },
    });
}

TEST_F (EnvelopeSourceListTest, BothEnvelopesAssignThroughTheirMenus)
{
    EXPECT_EQ (list.dcw1Chip->getSourceId(), "dcw1Env");
    EXPECT_EQ (list.dcw1Chip->getLabel(), "DCW 1 ENV");
    EXPECT_EQ (list.dcw2Chip->getSourceId(), "dcw2Env");
    EXPECT_EQ (list.dcw2Chip->getLabel(), "DCW 2 ENV");

    list.dcw1Chip->handleAssignMenuResult (101); // "OSC 1 DCW"
    list.dcw2Chip->handleAssignMenuResult (102); // "OSC 2 DCW"
    EXPECT_EQ (source (2), 6);
    EXPECT_EQ (destination (2), 4);
    EXPECT_EQ (source (3), 7);
    EXPECT_EQ (destination (3), 5);
}
