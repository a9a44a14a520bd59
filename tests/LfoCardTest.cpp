/*
 * Tests the LFO card's layout and the source chip it holds. The card is built over the fixture's
 * `state` at 220 by 204 pixels. The layout test also shrinks the card to 100 by 120, where the
 * lower chips collapse to zero height. Choosing the "Filter cutoff" entry in the source chip's
 * assign menu must write the slot 2 amount, destination and source parameters, and no others.
 */
#include "ui/widgets/LfoCard.h"

#include "LayoutTable.h"
#include "ModulationSlotFixture.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
class LfoCardTest : public vantles::test::ModulationSlotFixture
{
protected:
    // Sets the canvas size the first layout table is written for.
    LfoCardTest() { card.setSize (220, 204); }

    widgets::LfoCard card { state };
};
} // namespace

TEST_F (LfoCardTest, LayoutAtTheCanvasSize)
{
    vantles::test::expectLayout ({
        { "source", *card.sourceChip, { 8, 28, 204, 44 } },
        { "preview", *card.preview, { 8, 76, 204, 72 } },
        { "rate", *card.rateChip, { 8, 152, 100, 20 } },
        { "depth", *card.depthChip, { 112, 152, 100, 20 } },
        { "shape", *card.shapeChip, { 8, 176, 65, 20 } },
        { "sync", *card.syncChip, { 77, 176, 65, 20 } },
        { "bpm", *card.bpmChip, { 146, 176, 66, 20 } },
    });

    // At this smaller size only the rows whose bounds change in telling ways are checked.
    card.setSize (100, 120);
    vantles::test::expectLayout ({
        { "preview", *card.preview, { 8, 76, 84, 36 } },
        { "rate", *card.rateChip, { 8, 112, 40, 0 } },
        { "bpm", *card.bpmChip, { 66, 112, 26, 0 } },
    });
}

TEST_F (LfoCardTest, TheSourceChipAssignsTheLfo)
{
    EXPECT_EQ (card.sourceChip->getSourceId(), "lfo1");
    EXPECT_EQ (card.sourceChip->getLabel(), "LFO 1");

    card.sourceChip->handleAssignMenuResult (106); // "Filter cutoff"
    EXPECT_EQ (source (2), 5);
    EXPECT_EQ (destination (2), 1);
    EXPECT_EQ (written(), juce::StringArray ({ "mod2Amount", "mod2Dest", "mod2Source" }));
}
