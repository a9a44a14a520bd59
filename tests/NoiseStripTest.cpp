/*
 * Tests the noise strip widget against a processor's noise parameters. Three colour cells select
 * noiseColour, a routing bar writes noiseRouting on click or drag, and a level chip and knob show
 * noiseLevel. The strip hears of parameter changes through ParameterWatch, whose listener only
 * flags a change; the widgets update only when deliverPendingChanges runs. Tests cover layout at
 * several sizes, gestures per user action, painting, a processor without the parameters, and that
 * changes still pending when the strip is destroyed are dropped.
 */
#include "ui/widgets/NoiseStrip.h"

#include "ClickButton.h"
#include "LayoutTable.h"
#include "PartialProcessor.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;
using widgets::NoiseStrip;

namespace
{
struct NoiseStripTest : ::testing::Test
{
    // 280 by 52 is the width the first layout test calls the canvas width.
    NoiseStripTest() { strip.setSize (280, 52); }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return vantles::test::parameter (processor, id); }
    int colour() { return juce::roundToInt (vantles::test::plain (processor, "noiseColour")); }

    // Which of the three colour cells show as toggled on.
    std::array<bool, 3> litCells() const { return vantles::test::toggleStates (strip.colourCells); }

    // Presses and releases at the same x, at a height of 8 inside the 16-high bar.
    void click (float x)
    {
        auto& bar = *strip.routingBar;
        bar.mouseDown (vantles::test::mouseAt (bar, { x, 8.0f }));
        bar.mouseUp (vantles::test::mouseAt (bar, { x, 8.0f }));
    }

    VantlesAudioProcessor processor;
    NoiseStrip strip { processor.apvts };
};
} // namespace

TEST_F (NoiseStripTest, AtTheCanvasWidthTheKnobGivesWayToTheRoutingBar)
{
    // Cells 24 wide step by 28 from x 72; the bar fills 160 to 200 and the chip 208 to 272,
    // leaving an 8 margin; the knob gets empty bounds.
    vantles::test::expectLayout ({
        { "white", *strip.colourCells[0], { 72, 10, 24, 32 } },
        { "pink", *strip.colourCells[1], { 100, 10, 24, 32 } },
        { "brown", *strip.colourCells[2], { 128, 10, 24, 32 } },
        { "level chip", *strip.levelChip, { 208, 16, 64, 20 } },
        { "level knob", *strip.levelKnob, {} },
        { "routing bar", *strip.routingBar, { 160, 18, 40, 16 } },
    });
}

TEST_F (NoiseStripTest, LayoutWithRoomForTheRoutingBar)
{
    strip.setSize (400, 52);

    // At 400 wide the bar grows to 100 (160 to 260), the knob takes 52 by 52 at 268, and the chip
    // moves to 328, again 8 from the right.
    vantles::test::expectLayout ({
        { "brown", *strip.colourCells[2], { 128, 10, 24, 32 } },
        { "level chip", *strip.levelChip, { 328, 16, 64, 20 } },
        { "level knob", *strip.levelKnob, { 268, 0, 52, 52 } },
        { "routing bar", *strip.routingBar, { 160, 18, 100, 16 } },
    });
}

TEST_F (NoiseStripTest, TooSmallClipsAndNeverScales)
{
    strip.setSize (100, 30);

    // At 100 by 30 items are cut off at x 92, 8 from the right edge: white shrinks to 20 by 14 and
    // everything after it has zero width.
    vantles::test::expectLayout ({
        { "white", *strip.colourCells[0], { 72, 8, 20, 14 } },
        { "pink", *strip.colourCells[1], { 92, 8, 0, 14 } },
        { "level chip", *strip.levelChip, { 92, 8, 0, 14 } },
        { "level knob", *strip.levelKnob, {} },
        { "routing bar", *strip.routingBar, { 92, 8, 0, 14 } },
    });
}

TEST_F (NoiseStripTest, CellsFollowTheColourOnTheMessageThreadOnly)
{
    EXPECT_EQ (litCells(), (std::array<bool, 3> { true, false, false }));

    auto counter = &vantles::test::RepaintCounter::attachTo (*strip.colourCells[2]);
    // A write from another thread must neither relight the cells nor repaint them.
    EXPECT_EQ (vantles::test::setOnOtherThread (parameter ("noiseColour"), 2.0f), 0) << "the listener only flags";
    EXPECT_EQ (litCells(), (std::array<bool, 3> { true, false, false })) << "nothing touched off the message thread";
    EXPECT_EQ (counter->getCount(), 0);

    // Only delivery updates the cells and repaints.
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (litCells(), (std::array<bool, 3> { false, false, true }));
    EXPECT_GT (counter->getCount(), 0);
}

TEST_F (NoiseStripTest, ACellClickSelectsItsColourInOneGesture)
{
    vantles::test::GestureCount gestures (parameter ("noiseColour"));
    // Picks pink; the cells relight only after delivery.
    vantles::test::clickButton (*strip.colourCells[1]);

    EXPECT_EQ (colour(), 1);
    EXPECT_TRUE (gestures.isOneGesture());
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (litCells(), (std::array<bool, 3> { false, true, false }));
}

TEST_F (NoiseStripTest, ClickingTheLitCellWritesNothing)
{
    vantles::test::GestureCount gestures (parameter ("noiseColour"));
    vantles::test::clickButton (*strip.colourCells[0]);

    // The cell already lit starts no gesture at all and stays on.
    EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0);
    EXPECT_TRUE (strip.colourCells[0]->getToggleState());
}

TEST_F (NoiseStripTest, RoutingBarEndsArePreAndPost)
{
    strip.setSize (400, 52);
    auto& routing = parameter ("noiseRouting");

    struct Case
    {
        float x;
        float routing;
    };

    // At 400 wide the bar is 100 wide, so x maps to x / 100 clamped to 0..1: 25 gives 0.25, while
    // 150 and -10 give 1 and 0.
    for (const auto c : { Case { 0.0f, 0.0f }, Case { 100.0f, 1.0f }, Case { 150.0f, 1.0f }, Case { 25.0f, 0.25f },
                          Case { -10.0f, 0.0f } })
    {
        SCOPED_TRACE (c.x);
        vantles::test::GestureCount gestures (routing);
        click (c.x);
        EXPECT_FLOAT_EQ (vantles::test::plain (processor, "noiseRouting"), c.routing);
        // Each case has a fresh counter; the 150 click writes 1 again over the 1 left by the 100
        // click.
        EXPECT_TRUE (gestures.isOneGesture()) << "every click writes, even the same value";
    }
}

TEST_F (NoiseStripTest, ADragIsOneGestureWritingEveryEventAndTheFillWaitsForTheListener)
{
    strip.setSize (400, 52);
    auto& bar = *strip.routingBar;
    vantles::test::GestureCount gestures (parameter ("noiseRouting"));

    bar.mouseDown (vantles::test::mouseAt (bar, { 10.0f, 8.0f }));
    bar.mouseDrag (vantles::test::mouseAt (bar, { 40.0f, 8.0f }, {}, 1, juce::Point<float> { 10.0f, 8.0f }));
    bar.mouseDrag (vantles::test::mouseAt (bar, { 70.0f, 8.0f }, {}, 1, juce::Point<float> { 10.0f, 8.0f }));
    EXPECT_FLOAT_EQ (bar.getValue(), 0.0f) << "the bar shows the parameter, not the mouse";
    bar.mouseUp (vantles::test::mouseAt (bar, { 70.0f, 8.0f }, {}, 1, juce::Point<float> { 10.0f, 8.0f }));

    // The press and the two drags each write, giving three changes; the release writes nothing
    // new.
    EXPECT_EQ (gestures.changes, 3);
    EXPECT_TRUE (gestures.isOneGesture());

    ParameterWatch::deliverPendingChanges();
    // After delivery the bar shows the last drag, 70 of 100.
    EXPECT_FLOAT_EQ (bar.getValue(), 0.7f);
}

TEST_F (NoiseStripTest, RoutingBarPaintsItsFillUpToTheValue)
{
    strip.setSize (400, 52);
    vantles::test::setPlain (processor, "noiseRouting", 0.5f);
    // Delivery is needed first; otherwise the bar still paints its old value.
    ParameterWatch::deliverPendingChanges();

    const auto image = vantles::test::snapshot (*strip.routingBar);
    // At 0.5 the fill ends at x 50 of the 100-wide bar.
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (30, 3), palette::signal)) << "filled up to the middle";
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (70, 3), palette::well)) << "empty beyond it";
}

TEST_F (NoiseStripTest, FrameIsACardWithAMutedOutline)
{
    const auto image = vantles::test::snapshot (strip);
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (4, 26), palette::card));
    // The outline is checked with a tolerance of 20.
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (140, 0), palette::textMuted, 20));
}

TEST_F (NoiseStripTest, LevelKnobIsBoundButNotWired)
{
    vantles::test::setPlain (processor, "noiseLevel", -12.0f);
    ParameterWatch::deliverPendingChanges();
    // The knob follows noiseLevel once the change is delivered.
    EXPECT_NEAR (strip.levelKnob->getValue(), -12.0, 1e-4);
    EXPECT_FALSE (strip.levelKnob->isInterestedInDragSource (vantles::test::dragOf ("lfo1")));
    // It takes no dragged source, and its menu has three items.
    EXPECT_EQ (strip.levelKnob->createContextMenu().getNumItems(), 3) << "reset, copy and paste only";
}

TEST (NoiseStripWithoutParameters, SelectsRefreshesAndRoutesNothing)
{
    // A processor without any parameters: every call below must do nothing.
    vantles::test::PartialProcessor processor ({});
    NoiseStrip strip (processor.state);
    strip.setSize (400, 52);

    strip.selectColour (2);
    strip.setRouting (1.0f);
    strip.refreshRoutingBar();
    strip.routingBar->mouseDown (vantles::test::mouseAt (*strip.routingBar, { 90.0f, 8.0f }));

    EXPECT_TRUE (strip.colourCells[0]->getToggleState()) << "a missing choice reads as index 0";
    EXPECT_FLOAT_EQ (strip.routingBar->getValue(), 0.0f);
}

TEST_F (NoiseStripTest, RoutingFromAnotherThreadReachesTheBarOnTheMessageThread)
{
    EXPECT_EQ (vantles::test::setOnOtherThread (parameter ("noiseRouting"), 0.8f), 0) << "the listener only flags";
    EXPECT_FLOAT_EQ (strip.routingBar->getValue(), 0.0f);
    ParameterWatch::deliverPendingChanges();
    EXPECT_FLOAT_EQ (strip.routingBar->getValue(), 0.8f);
}

TEST (NoiseStripLifetime, ChangesPendingWhenTheStripGoesAreDropped)
{
    VantlesAudioProcessor processor;
    auto& colour = vantles::test::parameter (processor, "noiseColour");
    vantles::test::OtherControl other (colour);

    {
        NoiseStrip strip (processor.apvts);
        // Two changes flagged while the strip exists; they must not be delivered to it after it is
        // destroyed.
        vantles::test::setOnOtherThread (colour, 1.0f);
        vantles::test::setOnOtherThread (vantles::test::parameter (processor, "noiseRouting"), 0.5f);
    }

    // Checked before delivering: a watch that outlived the strip would call into it.
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "only the other control's: the strip's went with it";
    ParameterWatch::deliverPendingChanges();
    // A new change for the other control after the strip is gone must still be flagged and
    // delivered.
    vantles::test::setOnOtherThread (colour, 2.0f);
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "a change after the strip went";
    ParameterWatch::deliverPendingChanges();
    // One delivery from before the strip went and one from after.
    EXPECT_EQ (other.deliveries, 2);
}
