/*
 * Tests the segment cell: its width fits its text with a 43-pixel minimum and its height is fixed
 * at 32, a click toggles it, and the lit state draws a top strip and a slightly brighter edge near
 * the left side.
 */
#include "ui/widgets/SegCell.h"
#include "WidgetTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::SegCell;
namespace palette = vantles::ui::palette;

TEST (SegCell, IsAtLeast43WideAndFitsItsText)
{
    for (const auto* text : {"LIN", "EXP", "white", "post filter", ""})
    {
        SCOPED_TRACE (text);
        SegCell cell (text);
        // textWidth plus 24 pixels, never below 43, so short labels such as LIN share one width.
        EXPECT_EQ (cell.getWidth(), std::max (43, vantles::ui::fonts::textWidth (2, text) + 24));
        EXPECT_EQ (cell.getHeight(), 32);
    }

    EXPECT_EQ (SegCell ("LIN").getWidth(), 43);
    EXPECT_GT (SegCell ("post filter").getWidth(), 43);
}

TEST (SegCell, AClickTogglesItAndALitCellHasItsTopStrip)
{
    SegCell cell ("EXP");
    EXPECT_TRUE (cell.getClickingTogglesState());

    EXPECT_TRUE (near (snapshot (cell).getPixelAt (2, 20), palette::hairline));

    cell.setToggleState (true, juce::dontSendNotification);
    const auto image = snapshot (cell);
    EXPECT_TRUE (near (image.getPixelAt (20, 0), palette::accentShade));
    EXPECT_TRUE (near (image.getPixelAt (2, 20), palette::hairline.brighter (0.08f), 2));
}
