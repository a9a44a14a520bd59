/*
 * Tests a bar widget that shows a value clamped to -1..1 in two ways: as signed percentage text
 * and as a fill drawn out from the middle of its track. The text and the stored value are read
 * through WidgetInspector, and the drawing is checked by sampling pixels of a snapshot image.
 */
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::BipolarBar;
using vantles::ui::widgets::WidgetInspector;
namespace palette = vantles::ui::palette;

TEST (BipolarBar, ShowsTheValueAsASignedPercentage)
{
    // Values within half a percent of zero print as "0 %" with no sign. The case 3.0 prints "+100
    // %", so the value is clamped before it is formatted.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 %"},    {0.004f, "0 %"},   {-0.004f, "0 %"}, {0.25f, "+25 %"},
        {-0.4f, "-40 %"}, {-1.0f, "-100 %"}, {3.0f, "+100 %"},
    };

    BipolarBar bar;
    EXPECT_EQ (bar.getWidth(), 280);
    EXPECT_EQ (bar.getHeight(), 15);

    for (const auto& [value, text] : cases)
    {
        SCOPED_TRACE (value);
        bar.setValue (value);
        EXPECT_EQ (WidgetInspector::shownText (bar), text);
    }

    // The clamp applies to the stored value as well as to the text: 3.0 is kept as 1.0.
    bar.setValue (3.0f);
    EXPECT_EQ (WidgetInspector::value (bar), 1.0f);
}

TEST (BipolarBar, TheFillRunsFromTheCentreOfTheTrack)
{
    BipolarBar bar;
    // At -1 the fill covers the left side (x=10) while x=100 keeps the track colour. At 0.5 the
    // fill reaches x=100 but not x=140, so the fill grows with the value on either side of the
    // centre.
    bar.setTrackWidth (156);

    bar.setValue (-1.0f);
    auto image = snapshot (bar);
    EXPECT_TRUE (near (image.getPixelAt (10, 7), palette::signal)) << "a full left fill";
    EXPECT_TRUE (near (image.getPixelAt (100, 7), palette::textMuted)) << "right of the centre stays track";

    bar.setValue (0.5f);
    image = snapshot (bar);
    EXPECT_TRUE (near (image.getPixelAt (100, 7), palette::signal));
    EXPECT_TRUE (near (image.getPixelAt (10, 7), palette::textMuted));
    EXPECT_TRUE (near (image.getPixelAt (140, 7), palette::textMuted)) << "the fill ends at a quarter of the track";
}
