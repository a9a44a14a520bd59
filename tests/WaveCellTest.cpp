/*
 * Checks WaveCell's static glyph paths and tooltips, and the colours a cell paints when unlit and
 * when lit. The glyph tests walk each path's elements to count subpaths and measure bounds. The
 * paint test snapshots the cell and samples single pixels against palette colours.
 */
#include "ui/widgets/WaveCell.h"
#include "WidgetTestHelpers.h"
#include "processor/ChoiceLists.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::WaveCell;
namespace palette = vantles::ui::palette;

namespace
{
// Counts startNewSubPath elements, that is, separate strokes: 1 for a continuous glyph, more for
// one drawn in pieces.
int subPaths (const juce::Path& path)
{
    auto count = 0;

    for (juce::Path::Iterator it (path); it.next();)
        count += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

    return count;
}
} // namespace

TEST (WaveCell, EachGlyphFillsItsBoxAndTheResonantOnesHaveTeeth)
{
    // Waves 5, 6 and 7 are built from several strokes; every other wave is built from one.
    const int expectedSubPaths[] = {1, 1, 1, 1, 1, 8, 8, 7, 1};

    for (auto wave = 0; wave < 9; ++wave)
    {
        SCOPED_TRACE (vantles::waveChoices[wave]);
        const auto bounds = WaveCell::glyphPath (wave).getBounds();
        EXPECT_FLOAT_EQ (bounds.getX(), 0.0f);
        EXPECT_FLOAT_EQ (bounds.getRight(), 28.0f);
        EXPECT_FLOAT_EQ (bounds.getY(), 0.5f);
        EXPECT_FLOAT_EQ (bounds.getBottom(), 8.5f);
        EXPECT_EQ (subPaths (WaveCell::glyphPath (wave)), expectedSubPaths[wave]);
    }

    // Out-of-range waves 9 and -1 return the same Path object as wave 0, checked by address.
    EXPECT_EQ (&WaveCell::glyphPath (9), &WaveCell::glyphPath (0));
    EXPECT_EQ (&WaveCell::glyphPath (-1), &WaveCell::glyphPath (0));
}

TEST (WaveCell, TooltipsNameTheSound)
{
    EXPECT_EQ (WaveCell::waveTooltip (0), juce::String::fromUTF8 ("Sawtooth \xe2\x80\x94 bright, classic"));
    EXPECT_EQ (WaveCell::waveTooltip (8),
               juce::String::fromUTF8 ("Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob"));
    // An out-of-range wave gives an empty tooltip, both from the static call and on a cell.
    EXPECT_EQ (WaveCell::waveTooltip (9), "");

    WaveCell cell (5);
    EXPECT_EQ (cell.getTooltip(), juce::String::fromUTF8 ("Resonant saw \xe2\x80\x94 vocal, formant-y"));
    EXPECT_EQ (cell.getWidth(), 36);
    EXPECT_EQ (cell.getHeight(), 28);
    EXPECT_EQ (WaveCell (9).getTooltip(), "");
}

TEST (WaveCell, TheGlyphIsDrawnBrightWhenLit)
{
    // The square's first stretch runs along the glyph's top line: y = 8.857 + 0.5 x 1.142857 = 9.43.
    WaveCell cell (1);
    EXPECT_TRUE (near (snapshot (cell).getPixelAt (8, 9), palette::text, 30));

    cell.setToggleState (true, juce::dontSendNotification);
    const auto image = snapshot (cell);
    EXPECT_TRUE (near (image.getPixelAt (8, 9), palette::textBright, 30));
    // When lit, pixel (18, 0) on the top edge takes the accent shade.
    EXPECT_TRUE (near (image.getPixelAt (18, 0), palette::accentShade));
}
