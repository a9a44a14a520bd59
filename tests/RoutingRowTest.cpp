/*
 * Checks a modulation routing row: its six children in a fixed order and left-to-right layout, the
 * empty-slot state, clamping setters, painting, the clear callback and relative dragging of the
 * amount bar. The ActiveRow fixture records the bar's drag start and end as marker values in one
 * vector and the dragged amounts in another, so each test compares whole callback sequences.
 */
#include "ui/widgets/RoutingRow.h"
#include "ClickButton.h"
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantles::test;
using vantles::ui::widgets::RoutingRow;
using vantles::ui::widgets::WidgetInspector;
namespace palette = vantles::ui::palette;

namespace
{
using Bounds = juce::Rectangle<int>;

// Lists the children in the same order the row holds them, so one equality compares all six bounds
// of a layout case.
std::vector<Bounds> childBounds (const RoutingRow& row)
{
    return { row.sourceButton.getBounds(), row.destinationBox.getBounds(), row.amountBar.getBounds(),
             row.linCell->getBounds(),     row.expCell->getBounds(),       row.clearButton.getBounds() };
}

/** Counts the box's change messages. */
struct BoxChanges : juce::ComboBox::Listener
{
    // Registers at once and unregisters in the destructor, so only changes made while it lives are
    // counted and the box keeps no dangling listener.
    explicit BoxChanges (juce::ComboBox& b)
        : box (b)
    {
        box.addListener (this);
    }
    ~BoxChanges() override { box.removeListener (this); }
    void comboBoxChanged (juce::ComboBox*) override { ++count; }

    juce::ComboBox& box;
    int count = 0;
};

/** A row as the slide-out shows an active slot, recording what its amount bar reports. */
class ActiveRow : public ::testing::Test
{
protected:
    // Width 1036 gives every column its full size, and a filled slot shows the amount bar so it
    // accepts presses.
    ActiveRow()
    {
        row.setSize (1036, 60);
        row.setEmpty (false);
        row.onAmountDragStarted = [this] { events.push_back (begin); };
        row.onAmountDragged = [this] (float amount) { amounts.push_back (amount); };
        row.onAmountDragEnded = [this] { events.push_back (end); };
    }

    static constexpr float begin = 10.0f, end = 20.0f;
    RoutingRow row;
    std::vector<float> events, amounts;
};
} // namespace

TEST (RoutingRow, StartsAsSlotOneWithLinOnAnd680By60)
{
    RoutingRow row;

    EXPECT_EQ (row.getWidth(), 680);
    EXPECT_EQ (row.getHeight(), 60);
    EXPECT_EQ (row.getSlotNumber(), 1);
    EXPECT_FALSE (row.isActive());
    EXPECT_TRUE (row.isEmpty());
    EXPECT_EQ (row.getAmount(), 0.0f);
    EXPECT_TRUE (row.linCell->getToggleState());
    EXPECT_FALSE (row.expCell->getToggleState());
    EXPECT_EQ (row.linCell->getRadioGroupId(), row.expCell->getRadioGroupId());
    EXPECT_EQ (row.linCell->getButtonText(), "LIN");
    EXPECT_EQ (row.expCell->getButtonText(), "EXP");
    EXPECT_EQ (row.clearButton.getButtonText(), juce::String::fromUTF8 ("\xe2\x9c\x95"));
    EXPECT_EQ (row.sourceButton.getButtonText(), "");

    const juce::Component* expected[] = { &row.sourceButton, &row.destinationBox, &row.amountBar,
                                          row.linCell.get(), row.expCell.get(),   &row.clearButton };
    ASSERT_EQ (row.getNumChildComponents(), 6);

    for (auto i = 0; i < 6; ++i)
    {
        EXPECT_EQ (row.getChildComponent (i), expected[i]) << i;
        EXPECT_TRUE (expected[i]->isVisible()) << i;
    }
}

TEST (RoutingRow, ColumnsRunFromTheLeftAndEachTakesAtMostWhatIsLeft)
{
    struct Case
    {
        int width, height;
        std::vector<Bounds> expected;
    };

    // At 1036 by 60 the source ends at 48 + 140 = 188, the destination runs 196 to 356, the bar
    // 364 to 584, LIN and EXP 592 to 672, and clear starts at 680. Heights lose 12 above and
    // below, and the 15-high bar sits at (60 - 15) / 2 = 22.5, truncated to 22.
    const Case cases[] = {
        // In the slide-out: every column whole.
        { 1036,
          60,
          { { 48, 12, 140, 36 },
            { 196, 12, 160, 36 },
            { 364, 22, 220, 15 },
            { 592, 12, 40, 36 },
            { 632, 12, 40, 36 },
            { 680, 12, 32, 36 } } },
        // The slide-out's last row, 48 high.
        { 1036,
          48,
          { { 48, 12, 140, 24 },
            { 196, 12, 160, 24 },
            { 364, 16, 220, 15 },
            { 592, 12, 40, 24 },
            { 632, 12, 40, 24 },
            { 680, 12, 32, 24 } } },
        // At its own size the EXP cell is cut and the clear button has no room.
        { 680,
          60,
          { { 48, 12, 140, 36 },
            { 196, 12, 160, 36 },
            { 364, 22, 220, 15 },
            { 592, 12, 40, 36 },
            { 632, 12, 36, 36 },
            { 668, 12, 0, 36 } } },
        // Narrower than the source column's end.
        { 150,
          60,
          { { 48, 12, 90, 36 },
            { 138, 12, 0, 36 },
            { 138, 22, 0, 15 },
            { 138, 12, 0, 36 },
            { 138, 12, 0, 36 },
            { 138, 12, 0, 36 } } },
    };

    RoutingRow row;

    // At width 680 the right limit is 680 - 12 = 668, so EXP keeps 36 and clear gets 0; at 150
    // every column after the source collapses to zero width at 138.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        row.setSize (c.width, c.height);
        EXPECT_EQ (childBounds (row), c.expected);
    }
}

TEST (RoutingRow, AnEmptySlotHidesSourceAndAmountAndShowsDashesWithoutNotifying)
{
    RoutingRow row;
    row.destinationBox.addItem ("off", 1);
    row.destinationBox.addItem ("cutoff", 2);
    // Selected without notification, so the listener made next counts only what setEmpty sends.
    row.destinationBox.setSelectedId (2, juce::dontSendNotification);
    BoxChanges changes (row.destinationBox);

    row.setEmpty (true);
    EXPECT_TRUE (row.isEmpty());
    EXPECT_FALSE (row.sourceButton.isVisible());
    EXPECT_FALSE (row.amountBar.isVisible());
    // An empty slot clears the selection to id 0 and shows the dashes as text instead of an item.
    EXPECT_EQ (row.destinationBox.getText(), "--");
    EXPECT_EQ (row.destinationBox.getSelectedId(), 0);
    EXPECT_EQ (changes.count, 0);

    row.setEmpty (false);
    EXPECT_TRUE (row.sourceButton.isVisible());
    EXPECT_TRUE (row.amountBar.isVisible());
    EXPECT_TRUE (row.linCell->isVisible() && row.expCell->isVisible() && row.clearButton.isVisible());
}

TEST (RoutingRow, SettersShowTheirValueAndRepaint)
{
    RoutingRow row;
    auto& repaints = RepaintCounter::attachTo (row);

    struct Case
    {
        float amount, shown;
    };

    // Amounts outside -1 to 1 are clamped: -3 shows as -1 and 7 as 1, both in the row and in the
    // bar it forwards to.
    for (const auto& c : { Case { 0.5f, 0.5f }, Case { -3.0f, -1.0f }, Case { 7.0f, 1.0f } })
    {
        SCOPED_TRACE (c.amount);
        repaints.reset();
        row.setAmount (c.amount);
        EXPECT_EQ (row.getAmount(), c.shown);
        EXPECT_EQ (WidgetInspector::value (row.amountBar), c.shown);
        EXPECT_GT (repaints.getCount(), 0);
    }

    row.setSourceText ("LFO1");
    EXPECT_EQ (row.sourceButton.getButtonText(), "LFO1");

    repaints.reset();
    row.setSlotNumber (3);
    row.setActive (true);
    EXPECT_EQ (row.getSlotNumber(), 3);
    EXPECT_TRUE (row.isActive());
    EXPECT_GE (repaints.getCount(), 2);
}

TEST (RoutingRow, PaintsItsFrameAndADotOnlyForAFilledSlot)
{
    RoutingRow row;
    row.setSize (1036, 60);
    // The dot's centre: 12 + 24 + (12 - 6) / 2 + 3 across, 12 + (36 - 6) / 2 + 3 down.
    const auto dotX = 42, dotY = 30;

    // In the empty state the dot's spot shows the card colour, while the top edge at y = 0 carries
    // the frame.
    row.setEmpty (true);
    auto image = snapshot (row);
    EXPECT_TRUE (near (image.getPixelAt (dotX, dotY), palette::card));
    EXPECT_TRUE (near (image.getPixelAt (500, 0), palette::textMuted, 30)) << "the frame";
    EXPECT_TRUE (near (image.getPixelAt (800, 30), palette::card));

    row.setEmpty (false);
    image = snapshot (row);
    EXPECT_TRUE (near (image.getPixelAt (dotX, dotY), palette::modulation));
    EXPECT_TRUE (near (image.getPixelAt (dotX, dotY - 4), palette::card)) << "the dot is 6 pixels across";
}

TEST (RoutingRow, TheClearButtonReportsThroughOnClear)
{
    RoutingRow row;
    auto cleared = 0;
    row.onClear = [&cleared] { ++cleared; };

    clickButton (row.clearButton);
    EXPECT_EQ (cleared, 1);

    // With onClear cleared, a click must call nothing and leave the count at 1.
    row.onClear = nullptr;
    clickButton (row.clearButton);
    EXPECT_EQ (cleared, 1);
}

TEST_F (ActiveRow, APressDoesNotJumpAndTheAmountFollowsTheDragFromWhereItWas)
{
    // The track: 156 pixels from x = 364, its centre at 442; the percentage text to its right, from x = 528.
    const std::pair<const char*, float> presses[] = { { "on the track", 442.0f + 39.0f },
                                                      { "on the percentage text", 540.0f },
                                                      { "at the left end of the track", 365.0f } };

    for (const auto& [where, x] : presses)
    {
        SCOPED_TRACE (where);
        // Resetting to 0.25 before each press makes every pass start from the same value rather
        // than from the previous pass's 0.75.
        row.setAmount (0.25f);
        events.clear();
        amounts.clear();

        row.mouseDown (mouseAt (row, { x, 30.0f }));
        EXPECT_EQ (row.getAmount(), 0.25f) << "the press itself changes nothing";

        // 78 pixels, half the track, are half the range.
        row.mouseDrag (mouseAt (row, { x - 39.0f, 20.0f }));
        // The track gives 156 pixels per 2 of range, so -39 pixels is -0.5 and 0.25 - 0.5 = -0.25;
        // at -300 pixels the raw 0.25 - 3.85 clamps to -1.
        row.mouseDrag (mouseAt (row, { x - 300.0f, 20.0f }));
        // Back at +39 pixels the value is 0.25 + 0.5 = 0.75, measured from the press point and the
        // starting amount, so the earlier clamp to -1 does not carry over.
        row.mouseDrag (mouseAt (row, { x + 39.0f, 20.0f }));
        row.mouseUp (mouseAt (row, { x + 39.0f, 20.0f }));

        EXPECT_EQ (events, (std::vector<float> { begin, end }));
        EXPECT_EQ (amounts, (std::vector<float> { -0.25f, -1.0f, 0.75f }));
        EXPECT_EQ (row.getAmount(), 0.75f) << "the bar follows at once";
    }
}

TEST_F (ActiveRow, PressesElsewhereOrOnAnEmptySlotEditNothing)
{
    // Points that miss the bar: the source column, the gap between the bar's right end at 584 and
    // LIN at 592, and above the bar's 15-pixel strip.
    const juce::Point<float> elsewhere[] = { { 100.0f, 30.0f }, { 590.0f, 30.0f }, { 442.0f, 5.0f } };

    for (const auto& position : elsewhere)
    {
        row.mouseDown (mouseAt (row, position));
        row.mouseDrag (mouseAt (row, position + juce::Point<float> (10.0f, 0.0f)));
        row.mouseUp (mouseAt (row, position));
    }

    // An empty slot hides the amount bar, so a press on the track centre must start nothing.
    row.setEmpty (true);
    row.mouseDown (mouseAt (row, { 442.0f, 30.0f }));
    row.mouseUp (mouseAt (row, { 442.0f, 30.0f }));

    row.setEmpty (false);
    row.mouseDown (mouseAt (row, { 442.0f, 30.0f }, juce::ModifierKeys::rightButtonModifier));

    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (amounts.empty());
}
