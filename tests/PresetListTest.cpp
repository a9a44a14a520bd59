/*
 * Exercises the preset list view's hit testing, scrolling, mouse handling, search box and painting
 * on a 600 × 680 list of twenty entries. The fixture logs every selection, activation and audition
 * callback, so tests can check both the list's state fields and what it reported. Positions are
 * local. Rows are 66 pixels tall from y = 84 and span x 24 to 575. scrollOffset shifts them up
 * inside a band that ends 32 pixels above the bottom.
 */
#include "ui/PresetList.h"

#include "WidgetTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using vantles::presets::PresetEntry;
using vantles::test::mouseAt;
using vantles::ui::views::PresetList;

namespace
{
class PresetListTest : public ::testing::Test
{
protected:
    PresetListTest()
    {
        for (int i = 0; i < 20; ++i)
        {
            const juce::String number (i);
            // Each entry's file name and display name come from its index.
            entries.push_back ({ "p" + number + ".xml", "preset " + number, false, {}, {}, {}, true });
        }

        // All entries are pushed before any address is taken, so the vector never reallocates
        // under the row pointers.
        for (const auto& entry : entries)
            list.rows.push_back (&entry);

        list.selectedIndex = 0;
        // The x of 220 only places the list in a parent; hit tests work in local coordinates.
        list.setBounds (220, 0, 600, 680);
        // The callbacks only log the row they receive, so tests see both the count and the order
        // of calls.
        list.onSelectionChanged = [this] (int row) { selections.add (row); };
        list.onActivate = [this] (int row) { activations.add (row); };
        list.onAudition = [this] (int row) { auditions.add (row); };
    }

    void click (juce::Point<int> position) { list.mouseDown (mouseAt (list, position.toFloat())); }
    // Left button with a click count of 2.
    void doubleClick (juce::Point<int> position) { list.mouseDoubleClick (mouseAt (list, position.toFloat(), juce::ModifierKeys::leftButtonModifier, 2)); }

    std::vector<PresetEntry> entries;
    PresetList list;
    juce::Array<int> selections, activations, auditions;
};
} // namespace

TEST_F (PresetListTest, RowsAndBadgesUnderAPoint)
{
    struct Case { int x, y, scroll, row, badge; };
    // Row 0's badge covers x 498 to 569 and y 104 to 128, and row 1 starts at y 150. Scrolled by
    // 30, row 0 spans 54 to 120, so y 121 is already row 1.
    const Case cases[] = {
        { 24, 84, 0, 0, -1 },    { 23, 84, 0, -1, -1 },   { 575, 149, 0, 0, -1 }, { 576, 100, 0, -1, -1 },
        { 100, 150, 0, 1, -1 },  { 100, 83, 0, -1, -1 },  { 498, 104, 0, 0, 0 },  { 497, 104, 0, 0, -1 },
        { 569, 128, 0, 0, 0 },   { 570, 128, 0, 0, -1 },  { 500, 129, 0, 0, -1 }, { 500, 103, 0, 0, -1 },
        { 500, 170, 0, 1, 1 },   { 100, 640, 0, 8, -1 },  // the last row that reaches into the band
        { 100, 679, 0, -1, -1 }, // row 9 starts below the band: not painted, not hit
        { 100, 60, 30, 0, -1 },  // scrolled: row 0 starts above the band and still shows its lower part
        { 100, 84, 30, 0, -1 },  { 100, 121, 30, 1, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + " scrolled " + juce::String (c.scroll));
        list.scrollOffset = c.scroll;
        EXPECT_EQ (list.rowAt ({ c.x, c.y }), c.row);
        EXPECT_EQ (list.badgeAt ({ c.x, c.y }), c.badge);
    }
}

TEST_F (PresetListTest, ScrollingKeepsTheRowInTheBand)
{
    struct Case { int height, scroll, row, expected; };
    // The band is height − 116: 564 at 680 and 184 at 300. Row 19 ends at 1320, so offset 756
    // brings its bottom to 564. At offset 300, row 4 starts at 264 and is pulled back to it. At
    // height 300, row 2 ends at 198, and 198 − 184 = 14.
    const Case cases[] = {
        { 680, 0, 7, 0 },     // 462 to 528 lies inside the 564-pixel band
        { 680, 0, 8, 30 },    // its bottom edge goes to the band's end
        { 680, 30, 8, 30 },   { 680, 30, 0, 0 },   // its top edge goes to the band's start
        { 680, 300, 4, 264 }, { 680, 300, 19, 756 }, { 300, 0, 2, 14 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.height) + " " + juce::String (c.scroll) + " " + juce::String (c.row));
        list.setSize (600, c.height);
        list.scrollOffset = c.scroll;
        list.scrollRowIntoView (c.row);
        EXPECT_EQ (list.scrollOffset, c.expected);
    }
}

TEST_F (PresetListTest, ClickSelectsOnce)
{
    // Both this point and (300, 200) lie in row 1; the second click hits the row already selected
    // and reports nothing.
    click ({ 100, 160 });
    EXPECT_EQ (list.selectedIndex, 1);
    EXPECT_EQ (selections, juce::Array<int> (1));

    click ({ 300, 200 });
    click ({ 10, 300 }); // beside the rows
    EXPECT_EQ (selections, juce::Array<int> (1));
    EXPECT_TRUE (auditions.isEmpty());
}

TEST_F (PresetListTest, BadgeLightsAndUnlightsWithoutSelecting)
{
    // Row 2 starts at 84 + 132; 30 lower, at x 520, lies inside its badge.
    const juce::Point<int> badgeOfRow2 (520, 84 + 132 + 30);

    click (badgeOfRow2);
    EXPECT_EQ (list.auditionIndex, 2);
    // Clicking the lit badge turns it off; clicking another badge moves the light.
    click (badgeOfRow2);
    EXPECT_EQ (list.auditionIndex, -1);
    click (badgeOfRow2);
    click ({ 520, 84 + 30 });
    EXPECT_EQ (list.auditionIndex, 0);

    // The audition callback gets the row on every click, including the one that unlit it.
    EXPECT_EQ (auditions, juce::Array<int> (2, 2, 2, 0));
    EXPECT_EQ (list.selectedIndex, 0);
    EXPECT_TRUE (selections.isEmpty());
}

TEST_F (PresetListTest, DoubleClickActivatesARowButNotItsBadge)
{
    // A double-click in row 3's body counts; one on a badge and one left of the rows do not.
    doubleClick ({ 100, 84 + 66 * 3 + 5 });
    doubleClick ({ 520, 84 + 30 });
    doubleClick ({ 10, 84 });
    EXPECT_EQ (activations, juce::Array<int> (3));
}

TEST_F (PresetListTest, HoverFollowsTheBadges)
{
    list.mouseMove (mouseAt (list, { 520.0f, 84.0f + 66.0f + 30.0f }));
    EXPECT_EQ (list.hoverBadgeIndex, 1);
    list.mouseMove (mouseAt (list, { 300.0f, 84.0f + 66.0f + 30.0f }));
    EXPECT_EQ (list.hoverBadgeIndex, -1);
    list.mouseMove (mouseAt (list, { 520.0f, 84.0f + 30.0f }));
    // Leaving the list clears the hover even though the last move was over a badge.
    list.mouseExit (mouseAt (list, { 700.0f, 84.0f }));
    EXPECT_EQ (list.hoverBadgeIndex, -1);
}

TEST_F (PresetListTest, SearchBoxReportsEveryChange)
{
    juce::StringArray texts;
    list.onSearchChanged = [&texts] (juce::String text) { texts.add (text); };

    list.searchBox->setText ("ac", true);
    // The loop runs after each change so the editor's text-change message is delivered before the
    // next edit, giving one report per change.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    list.searchBox->setText ("acid", true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (texts, juce::StringArray ("ac", "acid"));
}

TEST_F (PresetListTest, SearchBoxAndSortButton)
{
    const auto& box = *list.searchBox;
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (24, 32, 455, 36));
    // Box and button share y and height, sit 8 pixels apart, and end at x 576, just past the rows'
    // right edge.
    EXPECT_EQ (list.sortButton->getBounds(), juce::Rectangle<int> (487, 32, 89, 36));
    EXPECT_FALSE (box.isMultiLine());
    EXPECT_TRUE (box.getText().isEmpty());
    EXPECT_EQ (box.getTextToShowWhenEmpty(), juce::String (juce::CharPointer_UTF8 ("search presets\xe2\x80\xa6")));
    EXPECT_FLOAT_EQ (box.getFont().getHeight(), 14.0f);
    EXPECT_EQ (box.getLeftIndent(), 12);
    EXPECT_EQ (box.getTopIndent(), 8);
    EXPECT_EQ (box.findColour (juce::TextEditor::backgroundColourId), vantles::ui::palette::card);
    EXPECT_EQ (box.findColour (juce::TextEditor::focusedOutlineColourId), vantles::ui::palette::signal);
    EXPECT_EQ (box.findColour (juce::TextEditor::highlightColourId).getAlpha(), 76);
    // The initial label is the one sortButtonText(true) gives.
    EXPECT_EQ (list.sortButton->getButtonText(), PresetList::sortButtonText (true));

    int toggles = 0;
    list.onSortToggled = [&toggles] { ++toggles; };
    list.sortButton->onClick();
    EXPECT_EQ (toggles, 1);
}

TEST_F (PresetListTest, EmptyListPaintsItsMessageOnly)
{
    list.rows.clear();
    // With no rows and no selection, no point hits a row.
    list.selectedIndex = -1;
    EXPECT_EQ (list.rowAt ({ 100, 100 }), -1);

    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (300, 68), vantles::ui::palette::textMuted);
    // (30, 90) is where row 0's frame would be; it must be plain background.
    EXPECT_EQ (image.getPixelAt (30, 90), vantles::ui::palette::background);
}

TEST_F (PresetListTest, ARowScrolledPartlyOutOfTheBandIsCutAtItsTop)
{
    // Row 1's frame would start at y = 70, between the line under the search box and the band.
    list.selectedIndex = 1;
    // Row 1's top is then 84 + 66 − 80 = 70, above the band start of 84; background at y 70 shows
    // painting is clipped at the band, not at the row.
    list.scrollOffset = 80;

    const auto image = list.createComponentSnapshot (list.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (300, 68), vantles::ui::palette::textMuted);
    EXPECT_EQ (image.getPixelAt (300, 70), vantles::ui::palette::background);
    EXPECT_EQ (image.getPixelAt (24, 100), vantles::ui::palette::accentShade) << "the frame's side inside the band";
}
