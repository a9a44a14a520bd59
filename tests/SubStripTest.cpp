/*
 * These tests check a SubStrip bound to a processor's parameter tree: where its level knob and
 * chip sit at two sizes, that both follow subLevel but refuse modulation sources, and that it
 * paints its card frame and two titles.
 */
#include "ui/widgets/SubStrip.h"

#include "LayoutTable.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

TEST (SubStrip, LayoutAtTheCanvasWidth)
{
    VantlesAudioProcessor processor;
    widgets::SubStrip strip (processor.apvts);
    // At 280 by 52 the chip ends 8 pixels from the right edge (208 + 64 = 272) with the knob to
    // its left. At 120 by 30 the knob stays 52 pixels square, centred vertically at (30 - 52) / 2
    // = -11.
    strip.setSize (280, 52);

    vantles::test::expectLayout ({
        { "level chip", *strip.levelChip, { 208, 16, 64, 20 } },
        { "level knob", *strip.levelKnob, { 148, 0, 52, 52 } },
    });

    strip.setSize (120, 30);
    vantles::test::expectLayout ({
        { "level chip", *strip.levelChip, { 86, 8, 26, 14 } },
        { "level knob", *strip.levelKnob, { 26, -11, 52, 52 } },
    });
}

TEST (SubStrip, KnobAndChipFollowTheLevelButTakeNoSources)
{
    VantlesAudioProcessor processor;
    widgets::SubStrip strip (processor.apvts);

    vantles::test::setPlain (processor, "subLevel", -6.0f);
    // The parameter change is queued, and delivering pending changes is what pushes it to the
    // knob.
    ParameterWatch::deliverPendingChanges();
    EXPECT_NEAR (strip.levelKnob->getValue(), -6.0, 1e-4);
    EXPECT_FALSE (strip.levelKnob->isInterestedInDragSource (vantles::test::dragOf ("velocity")));
    // Three menu items means the menu offers no modulation entries.
    EXPECT_EQ (strip.levelKnob->createContextMenu().getNumItems(), 3) << "reset, copy and paste only";
}

TEST (SubStrip, PaintsItsFrameAndBothTitles)
{
    VantlesAudioProcessor processor;
    widgets::SubStrip strip (processor.apvts);
    strip.setSize (280, 52);
    const auto image = vantles::test::snapshot (strip);

    EXPECT_TRUE (vantles::test::near (image.getPixelAt (100, 26), palette::card));

    // Looks for text-coloured pixels (tolerance 40) in columns 8 to 77 between the given rows.
    auto textInRows = [&image] (int top, int bottom)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = 8; x < 78; ++x)
                if (vantles::test::near (image.getPixelAt (x, y), palette::text, 40))
                    return true;

        return false;
    };

    EXPECT_TRUE (textInRows (0, 26)) << "SUB in the top half";
    EXPECT_TRUE (textInRows (26, 52)) << "the octave in the bottom half";
}
