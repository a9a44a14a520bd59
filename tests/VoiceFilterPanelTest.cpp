/*
 * Tests the voice filter panel: its layout at the default canvas and at narrower widths and
 * shorter heights, the painted frame, and how the model cells and value chips drive their
 * parameters. The fixture builds a fresh processor and panel for each test, so every test starts
 * at 568 by 500 with the panel bound to that processor's state. Model cell tests click cells and
 * set the parameter from another thread. They check that lit cells follow the parameter only once
 * pending changes are delivered.
 */
#include "ui/widgets/VoiceFilterPanel.h"

#include "ClickButton.h"
#include "LayoutTable.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;
using widgets::SegCell;
using widgets::VoiceFilterPanel;

namespace
{
struct VoiceFilterPanelTest : ::testing::Test
{
    VoiceFilterPanelTest() { panel.setSize (568, 500); }

    // Lit state of the four model cells, in cell order: ladder, acid, svf, phase.
    std::array<bool, 4> litCells() const { return vantles::test::toggleStates (panel.modelCells); }

    // Rounds the plain filterModel value so it compares directly with a cell index.
    int model() { return juce::roundToInt (vantles::test::plain (processor, "filterModel")); }

    VantlesAudioProcessor processor;
    // Members initialise in declaration order, so processor must stay above panel, which uses
    // processor.apvts in its constructor.
    VoiceFilterPanel panel { processor.apvts, processor };
};
} // namespace

TEST_F (VoiceFilterPanelTest, LayoutAtTheCanvasSize)
{
    const auto ladder = SegCell::widthFor ("LADDER");
    const auto acid = SegCell::widthFor ("ACID");
    const auto svf = SegCell::widthFor ("SVF");
    const auto phase = SegCell::widthFor ("PHASE");

    // The frame starts 8 px below the 256 px scope and runs to the bottom edge, so its height is
    // 500 - 264 = 236.
    EXPECT_EQ (panel.frameBounds(), juce::Rectangle<int> (0, 264, 568, 236));
    // Each cell starts 4 px after the previous one ends, so acid sits at 68 + ladder + 4 = 72 +
    // ladder. Chips begin at the 8 px inset with 4 px gaps, so cutoff sits at 8 + 44 + 4 = 56.
    vantles::test::expectLayout ({
        { "scope", *panel.scope, { 0, 0, 568, 256 } },
        { "ladder", *panel.modelCells[0], { 68, 272, ladder, 32 } },
        { "acid", *panel.modelCells[1], { 72 + ladder, 272, acid, 32 } },
        { "svf", *panel.modelCells[2], { 76 + ladder + acid, 272, svf, 32 } },
        { "phase", *panel.modelCells[3], { 80 + ladder + acid + svf, 272, phase, 32 } },
        { "response", *panel.responseStrip, { 8, 308, 552, 156 } },
        { "enabled", *panel.enabledChip, { 8, 472, 44, 20 } },
        { "cutoff", *panel.cutoffChip, { 56, 472, 74, 20 } },
        { "resonance", *panel.resonanceChip, { 134, 472, 64, 20 } },
        { "env amount", *panel.envAmountChip, { 202, 472, 72, 20 } },
        { "attack", *panel.attackChip, { 278, 472, 64, 20 } },
        { "decay", *panel.decayChip, { 346, 472, 64, 20 } },
        { "sustain", *panel.sustainChip, { 414, 472, 64, 20 } },
        { "release", *panel.releaseChip, { 482, 472, 64, 20 } },
    });
}

TEST_F (VoiceFilterPanelTest, ChipsShareTheRowEquallyBelowTheirFixedWidths)
{
    struct Case
    {
        int panelWidth;
        std::array<int, 8> widths;
    };

    // The fixed widths sum to 510, and the seven 4 px gaps add 28, giving 538. At content width
    // 538 the fixed widths fit exactly. At 537 they do not, and every chip falls back to an equal
    // 63, since 8 × 63 + 28 = 532 fits.
    const Case cases[] = {
        { 553, { 63, 63, 63, 63, 63, 63, 63, 63 } }, // content 537
        { 554, { 44, 74, 64, 72, 64, 64, 64, 64 } }, // content 538
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panelWidth);
        panel.setSize (c.panelWidth, 500);
        const std::array<const juce::Component*, 8> chips { panel.enabledChip.get(),   panel.cutoffChip.get(),
                                                            panel.resonanceChip.get(), panel.envAmountChip.get(),
                                                            panel.attackChip.get(),    panel.decayChip.get(),
                                                            panel.sustainChip.get(),   panel.releaseChip.get() };
        // Chips run left to right from the 8 px inset, each placed after its predecessor plus a 4
        // px gap.
        auto x = 8;

        for (size_t k = 0; k < chips.size(); ++k)
        {
            EXPECT_EQ (chips[k]->getBounds(), juce::Rectangle<int> (x, 472, c.widths[k], 20)) << k;
            x += c.widths[k] + 4;
        }
    }
}

TEST_F (VoiceFilterPanelTest, ShortPanelsGiveTheScopeEverythingFirst)
{
    struct Case
    {
        int height;
        juce::Rectangle<int> scope;
        juce::Rectangle<int> frame;
    };

    // At 200 the scope takes the whole height and the frame is empty. At 260 the scope is capped
    // at 256, the gap shrinks to 4 px and the frame is still empty. At 300 the full 8 px gap
    // appears and the frame gets 36 px.
    const Case cases[] = {
        { 200, { 0, 0, 568, 200 }, { 0, 200, 568, 0 } },
        { 260, { 0, 0, 568, 256 }, { 0, 260, 568, 0 } },
        { 300, { 0, 0, 568, 256 }, { 0, 264, 568, 36 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        panel.setSize (568, c.height);
        EXPECT_EQ (panel.scope->getBounds(), c.scope);
        EXPECT_EQ (panel.frameBounds(), c.frame);
        // The response strip must never get a negative height, even when the frame has none.
        EXPECT_GE (panel.responseStrip->getHeight(), 0);
    }

    // With the frame only 36 px tall, the header row keeps its y of 272 but is cut from 32 to 20
    // px.
    panel.setSize (568, 300);
    EXPECT_EQ (panel.modelCells[0]->getBounds(), juce::Rectangle<int> (68, 272, SegCell::widthFor ("LADDER"), 20))
        << "a header row cut to what is left";
}

TEST_F (VoiceFilterPanelTest, FrameStartsBelowTheScope)
{
    const auto image = vantles::test::snapshot (panel);
    // y 260 falls in the 256 to 264 gap between scope and frame, so it must stay transparent.
    EXPECT_EQ (image.getPixelAt (300, 260).getAlpha(), 0) << "no card behind the gap below the scope";
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (4, 380), palette::card));
    // The frame's top row at y 264 must match the muted text colour within a tolerance of 20.
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (300, 264), palette::textMuted, 20));
}

TEST_F (VoiceFilterPanelTest, ModelCellsSelectAndFollowTheModel)
{
    // The default model is index 0, so only the ladder cell is lit.
    EXPECT_EQ (litCells(), (std::array<bool, 4> { true, false, false, false }));

    {
        SCOPED_TRACE ("a click");
        vantles::test::GestureCount gestures (vantles::test::parameter (processor, "filterModel"));
        vantles::test::clickButton (*panel.modelCells[2]);
        EXPECT_EQ (model(), 2);
        EXPECT_TRUE (gestures.isOneGesture());
    }

    {
        SCOPED_TRACE ("automation on another thread");
        EXPECT_EQ (vantles::test::setOnOtherThread (vantles::test::parameter (processor, "filterModel"), 3.0f), 0);
        // The cells still show the clicked svf model until changes are delivered on this thread.
        EXPECT_EQ (litCells(), (std::array<bool, 4> { false, false, true, false }));
        ParameterWatch::deliverPendingChanges();
        EXPECT_EQ (litCells(), (std::array<bool, 4> { false, false, false, true }));
    }

    {
        SCOPED_TRACE ("the lit cell again");
        vantles::test::GestureCount gestures (vantles::test::parameter (processor, "filterModel"));
        vantles::test::clickButton (*panel.modelCells[3]);
        // Clicking the cell that is already lit must neither begin a gesture nor send a change.
        EXPECT_EQ (gestures.begins + gestures.changes, 0);
    }
}

TEST_F (VoiceFilterPanelTest, ChipsEditTheirParameters)
{
    const std::pair<widgets::ValueChip*, const char*> chips[] = {
        { panel.enabledChip.get(), "filterEnabled" }, { panel.cutoffChip.get(), "filterCutoff" },
        { panel.resonanceChip.get(), "filterReso" },  { panel.envAmountChip.get(), "filterEnvAmount" },
        { panel.attackChip.get(), "filterAttack" },   { panel.decayChip.get(), "filterDecay" },
        { panel.sustainChip.get(), "filterSustain" }, { panel.releaseChip.get(), "filterRelease" },
    };

    for (const auto& [chip, id] : chips)
    {
        SCOPED_TRACE (id);
        vantles::test::GestureCount gestures (vantles::test::parameter (processor, id));
        // One upward wheel step over each chip must reach its parameter as exactly one gesture.
        chip->mouseWheelMove (vantles::test::mouseAt (*chip, { 10.0f, 10.0f }), vantles::test::wheel (1.0f));
        EXPECT_TRUE (gestures.isOneGesture());
    }
}
