/*
 * Tests the drive card: where its three mode cells, two chips and thumbnail sit at the canvas size
 * and at a narrow size, how the cells select driveMode and follow it, and the enabled chip's
 * toggle. The last test builds the card on a processor that has no parameters.
 */
#include "ui/widgets/DriveCard.h"

#include "ClickButton.h"
#include "LayoutTable.h"
#include "PartialProcessor.h"
#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

using namespace vantles::ui;
using widgets::DriveCard;
using widgets::SegCell;

namespace
{
struct DriveCardTest : ::testing::Test
{
    // 568 by 60 is the size the card gets on the canvas.
    DriveCardTest() { card.setSize (568, 60); }

    std::array<bool, 3> litCells() const { return vantles::test::toggleStates (card.modeCells); }

    VantlesAudioProcessor processor;
    DriveCard card { processor.apvts };
};
} // namespace

TEST_F (DriveCardTest, LayoutAtTheCanvasSize)
{
    const auto soft = SegCell::widthFor ("SOFT");
    const auto diode = SegCell::widthFor ("DIODE");
    const auto fold = SegCell::widthFor ("FOLD");
    // The cells run from x 72 with 4-pixel gaps. The thumbnail starts 16 pixels after the last
    // cell and ends at 412, 8 pixels left of the enabled chip at 420.
    const auto thumbnailLeft = 72 + soft + 4 + diode + 4 + fold + 16;

    vantles::test::expectLayout ({
        { "soft", *card.modeCells[0], { 72, 14, soft, 32 } },
        { "diode", *card.modeCells[1], { 76 + soft, 14, diode, 32 } },
        { "fold", *card.modeCells[2], { 80 + soft + diode, 14, fold, 32 } },
        { "amount", *card.amountChip, { 480, 20, 80, 20 } },
        { "enabled", *card.enabledChip, { 420, 20, 52, 20 } },
        { "thumbnail", *card.thumbnail, { thumbnailLeft, 12, 412 - thumbnailLeft, 36 } },
    });
}

TEST_F (DriveCardTest, NarrowCardsLeaveTheThumbnailNothing)
{
    card.setSize (300, 40);
    // At 300 wide the content ends at x 292. The cells still fit before it, as the assert checks.
    const auto chipsLeft =
        72 + SegCell::widthFor ("SOFT") + 4 + SegCell::widthFor ("DIODE") + 4 + SegCell::widthFor ("FOLD") + 16;
    ASSERT_LT (chipsLeft, 292);

    EXPECT_EQ (card.amountChip->getBounds(), juce::Rectangle<int> (chipsLeft, 10, 292 - chipsLeft, 20))
        << "the amount chip takes what is left";
    EXPECT_EQ (card.enabledChip->getWidth(), 0);
    EXPECT_EQ (card.thumbnail->getWidth(), 0);
    // At a height of 40 the content is 24 pixels high, and the thumbnail and cells take that
    // height.
    EXPECT_EQ (card.thumbnail->getHeight(), 24) << "at most the content's height";
    EXPECT_EQ (card.modeCells[0]->getHeight(), 24);
}

TEST_F (DriveCardTest, ModeCellsSelectAndFollowTheMode)
{
    auto& mode = vantles::test::parameter (processor, "driveMode");
    EXPECT_EQ (litCells(), (std::array<bool, 3> { true, false, false }));

    {
        vantles::test::GestureCount gestures (mode);
        vantles::test::clickButton (*card.modeCells[2]);
        EXPECT_EQ (juce::roundToInt (vantles::test::plain (processor, "driveMode")), 2);
        EXPECT_TRUE (gestures.isOneGesture());
    }

    // Setting the mode from another thread is expected to return 0. The cells keep showing mode 2
    // until the change is delivered.
    EXPECT_EQ (vantles::test::setOnOtherThread (mode, 1.0f), 0);
    EXPECT_EQ (litCells(), (std::array<bool, 3> { false, false, true })) << "nothing touched off the message thread";
    ParameterWatch::deliverPendingChanges();
    // A normalised 1.0 is expected to select mode 1, the middle cell.
    EXPECT_EQ (litCells(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (DriveCardTest, ChipsToggleAndEditTheDrive)
{
    vantles::test::GestureCount gestures (vantles::test::parameter (processor, "driveEnabled"));
    const auto before = vantles::test::plain (processor, "driveEnabled");
    // One press on the enabled chip flips driveEnabled, inside a single gesture.
    card.enabledChip->mouseDown (vantles::test::mouseAt (*card.enabledChip, { 10.0f, 10.0f }));
    EXPECT_NE (vantles::test::plain (processor, "driveEnabled"), before);
    EXPECT_TRUE (gestures.isOneGesture());
}

TEST (DriveCardWithoutParameters, SelectsNothingAndShowsTheFirstMode)
{
    vantles::test::PartialProcessor processor ({});
    DriveCard card (processor.state);
    // With no parameters, the selection has nothing to set, and the cells fall back to lighting
    // the first mode.
    card.selectMode (2);
    card.refreshModeCells();
    EXPECT_TRUE (card.modeCells[0]->getToggleState());
    EXPECT_FALSE (card.modeCells[2]->getToggleState());
}
