/*
 * Tests the single-canvas editor view: the three-column placement of its eleven panels at
 * different sizes, their child order, the matrix button and the knobs' reveal hook, painting, and
 * drag-and-drop routing onto the modulation matrix. Each test builds a Canvas or a CanvasDrops
 * fixture, which owns the processor and a view sized before the checks. The drop tests use a
 * fixture that sets the four modulation slots and then reads back which slot fields a drop wrote.
 */
#include "ui/SingleCanvasView.h"

#include "ClickButton.h"
#include "LayoutTable.h"
#include "ModulationSlotFixture.h"
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"
#include "ui/widgets/ModulationDestinations.h"
#include "ui/widgets/ModulationSources.h"

#include <gtest/gtest.h>

using namespace vantles::ui;
using views::SingleCanvasView;

namespace
{
// The processor is declared before the view, so it is built first and destroyed last, and the view
// can take it by reference. The default size of 1100 by 568 is the editor size.
struct Canvas
{
    explicit Canvas (int width = 1100, int height = 568) { view.setSize (width, height); }

    VantlesAudioProcessor processor;
    SingleCanvasView view { processor };
};

/** Paints the matrix button in one of its looks into an image of its size. */
juce::Image paintedButton (SingleCanvasView::MatrixButton& button, bool highlighted, bool down)
{
    // The image starts cleared and transparent, and paintButton is called directly with the look
    // wanted, so no mouse events are needed.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    button.paintButton (g, highlighted, down);
    return image;
}
} // namespace

TEST (SingleCanvasView, LayoutAtTheEditorSize)
{
    Canvas c;
    auto& v = c.view;

    // The columns are 280, 568 and 220 wide, with 8 pixels between and around them: 8+280+8 = 296,
    // 296+568+8 = 872, and 872+220 = 1092 leaves 8 of the 1100. The drive card and the matrix
    // button sit at the foot of their columns, ending at 568.
    vantles::test::expectLayout ({
        { "osc1Card", *v.osc1Card, { 8, 0, 280, 200 } },
        { "detuneBar", *v.detuneBar, { 8, 208, 280, 32 } },
        { "osc2Card", *v.osc2Card, { 8, 248, 280, 200 } },
        { "subStrip", *v.subStrip, { 8, 456, 280, 52 } },
        { "noiseStrip", *v.noiseStrip, { 8, 516, 280, 52 } },
        { "filterPanel", *v.filterPanel, { 296, 0, 568, 500 } },
        { "driveCard", *v.driveCard, { 296, 508, 568, 60 } },
        { "lfoCard", *v.lfoCard, { 872, 0, 220, 204 } },
        { "envelopeSources", *v.envelopeSources, { 872, 212, 220, 128 } },
        { "midiSources", *v.midiSources, { 872, 348, 220, 128 } },
        { "matrixButton", *v.matrixButton, { 872, 524, 220, 44 } },
    });
}

TEST (SingleCanvasView, ChildrenInMemberOrderEachAboveTheLast)
{
    Canvas c;
    auto& v = c.view;
    // Child order is z-order, so index 0 is drawn lowest. The detune bar comes after osc2Card here
    // even though it is placed above it on screen.
    const juce::Component* expected[] = { v.osc1Card.get(),    v.osc2Card.get(),    v.detuneBar.get(),
                                          v.subStrip.get(),    v.noiseStrip.get(),  v.filterPanel.get(),
                                          v.driveCard.get(),   v.lfoCard.get(),     v.envelopeSources.get(),
                                          v.midiSources.get(), v.matrixButton.get() };

    ASSERT_EQ (v.getNumChildComponents(), (int) std::size (expected));

    for (int i = 0; i < v.getNumChildComponents(); ++i)
    {
        EXPECT_EQ (v.getChildComponent (i), expected[i]) << i;
        EXPECT_TRUE (expected[i]->isVisible()) << i;
    }
}

TEST (SingleCanvasView, NarrowCanvasesShrinkTheLastColumnFirst)
{
    struct Case
    {
        int width;
        int filterWidth;
        int lfoX;
        int lfoWidth;
        int osc1Width;
    };

    // With an 8-pixel margin each side, width 900 leaves 884 for the content. Columns 1 and 2 take
    // 280+8+568+8 = 864 of it, so column 3 gets 20. At 600 column 2 gets 584-288 = 296 and column
    // 3 gets 0 at x 592. At 200 column 1 itself shrinks to 184, and at 10 every width is 0.
    const Case cases[] = {
        { 900, 568, 872, 20, 280 }, // column 3 shrinks
        { 600, 296, 592, 0, 280 },  // then column 2
        { 200, 0, 192, 0, 184 },    // then column 1
        { 10, 0, 8, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        Canvas canvas (c.width, 568);
        auto& v = canvas.view;
        EXPECT_EQ (v.filterPanel->getWidth(), c.filterWidth);
        EXPECT_EQ (v.lfoCard->getX(), c.lfoX);
        EXPECT_EQ (v.lfoCard->getWidth(), c.lfoWidth);
        EXPECT_EQ (v.matrixButton->getWidth(), c.lfoWidth);
        EXPECT_EQ (v.osc1Card->getWidth(), c.osc1Width);
        EXPECT_EQ (v.noiseStrip->getWidth(), c.osc1Width);
    }
}

TEST (SingleCanvasView, ShortCanvasesCutEachColumnAtWhatIsLeft)
{
    Canvas c (1100, 300);
    auto& v = c.view;

    // At height 300 the bottom-anchored drive card (60) and matrix button (44) keep their sizes.
    // The filter gets 300-60-8 = 232. Column 1 stacks from the top until space runs out: osc2Card
    // gets 300-248 = 52, and the strips get 0 at y 300.
    vantles::test::expectLayout ({
        { "osc1Card", *v.osc1Card, { 8, 0, 280, 200 } },
        { "detuneBar", *v.detuneBar, { 8, 208, 280, 32 } },
        { "osc2Card", *v.osc2Card, { 8, 248, 280, 52 } },
        { "subStrip", *v.subStrip, { 8, 300, 280, 0 } },
        { "noiseStrip", *v.noiseStrip, { 8, 300, 280, 0 } },
        { "filterPanel", *v.filterPanel, { 296, 0, 568, 232 } },
        { "driveCard", *v.driveCard, { 296, 240, 568, 60 } },
        { "lfoCard", *v.lfoCard, { 872, 0, 220, 204 } },
        { "envelopeSources", *v.envelopeSources, { 872, 212, 220, 44 } },
        { "midiSources", *v.midiSources, { 872, 256, 220, 0 } },
        { "matrixButton", *v.matrixButton, { 872, 256, 220, 44 } },
    });
}

TEST (SingleCanvasView, AnEmptySizeLeavesEveryChildWhereItWas)
{
    Canvas c;
    auto& v = c.view;
    std::vector<juce::Rectangle<int>> before;

    for (auto* child : v.getChildren())
        before.push_back (child->getBounds());

    // A size with a zero width or height lays nothing out, so the children keep the bounds they
    // had at the editor size.
    for (const auto size : { juce::Point<int> (0, 568), juce::Point<int> (1100, 0), juce::Point<int> (0, 0) })
    {
        v.setSize (size.x, size.y);

        for (int i = 0; i < v.getNumChildComponents(); ++i)
            EXPECT_EQ (v.getChildComponent (i)->getBounds(), before[(size_t) i]) << i;
    }
}

TEST (SingleCanvasView, TheMatrixButtonAsksTheOwner)
{
    Canvas c;
    auto& button = *c.view.matrixButton;

    EXPECT_EQ (button.getName(), juce::String::fromUTF8 ("EXPAND MATRIX  \xe2\x86\x97"));
    EXPECT_EQ (button.getButtonText(), button.getName());
    EXPECT_EQ (button.getTooltip(), "Open the modulation matrix");
    EXPECT_TRUE (button.getWantsKeyboardFocus());

    // Clicking before onExpandMatrix is set must not fail.
    vantles::test::clickButton (button); // no owner yet: nothing happens

    auto calls = 0;
    c.view.onExpandMatrix = [&calls] { ++calls; };
    vantles::test::clickButton (button);
    EXPECT_EQ (calls, 1);
}

TEST (SingleCanvasView, TheOscillatorKnobsRevealThroughTheOwnersHook)
{
    Canvas c;
    auto& card1 = *c.view.osc1Card;
    auto& card2 = *c.view.osc2Card;
    const auto revealItem = widgets::KnobWidget::revealItem;

    card1.dcwKnob->handleMenuResult (revealItem); // no owner yet: nothing happens

    std::vector<int> revealed;
    c.view.revealHook = [&revealed] (int destination) { revealed.push_back (destination); };

    // The expected destinations are 4 and 8 for oscillator 1's DCW and level, and 9 and 16 for
    // oscillator 2's level and drift. Oscillator 2's DCW knob and oscillator 1's drift knob are
    // not checked here.
    for (auto* knob : { card1.dcwKnob.get(), card1.levelKnob.get(), card2.levelKnob.get(), card2.driftKnob.get() })
        knob->handleMenuResult (revealItem);

    EXPECT_EQ (revealed, (std::vector<int> { 4, 8, 9, 16 }));
}

TEST (SingleCanvasView, MatrixButtonFillFollowsTheMouse)
{
    Canvas c;
    auto& button = *c.view.matrixButton;

    struct Case
    {
        const char* name;
        bool highlighted;
        bool down;
        juce::Colour fill;
    };

    // The hover and pressed fills are derived from the hairline colour, so the test follows any
    // palette change.
    const Case cases[] = {
        { "normal", false, false, palette::hairline },
        { "under the mouse", true, false, palette::hairline.brighter (0.06f) },
        { "pressed", true, true, palette::hairline.darker (0.12f) },
    };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        const auto image = paintedButton (button, k.highlighted, k.down);
        // Pixel (4, 22) lies inside the fill at mid-height. The top-edge pixel is compared with a
        // tolerance of 12, because antialiasing blends the border.
        EXPECT_EQ (image.getPixelAt (4, 22), k.fill);
        EXPECT_TRUE (vantles::test::near (image.getPixelAt (100, 0), palette::textMuted, 12)) << "border";
    }

    // If the two derived colours were equal, the hover and pressed cases could not tell the looks
    // apart.
    EXPECT_NE (palette::hairline.brighter (0.06f), palette::hairline.darker (0.12f));
}

TEST (SingleCanvasView, PaintsTheBackgroundBehindThePanels)
{
    Canvas c;
    const auto image = vantles::test::snapshot (c.view);
    EXPECT_EQ (image.getPixelAt (2, 300), palette::background) << "the side margin";
    EXPECT_EQ (image.getPixelAt (290, 100), palette::background) << "between the columns";
    // Point (900, 500) falls in the gap between the MIDI sources, which end at 476, and the matrix
    // button, which starts at 524.
    EXPECT_EQ (image.getPixelAt (900, 500), palette::background) << "below the MIDI sources";
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (12, 190), palette::card)) << "the first card";
}

TEST (SingleCanvasView, TheDisplaysThatMoveAreOpaqueOverWhatLiesBehindThem)
{
    // The scope and the LFO preview repaint many times a second: opaque, they paint their rounded corners in the
    // colour behind them, and nothing under them is painted again.
    Canvas c;
    auto& scope = *c.view.filterPanel->scope;
    auto& preview = *c.view.lfoCard->preview;
    EXPECT_TRUE (scope.isOpaque());
    EXPECT_TRUE (preview.isOpaque());

    const auto image = vantles::test::snapshot (c.view);
    // The children's positions are relative to their parents, so the parent's position is added to
    // get view coordinates in the snapshot.
    const auto scopeCorner = c.view.filterPanel->getPosition() + scope.getPosition();
    const auto previewCorner = c.view.lfoCard->getPosition() + preview.getPosition();
    EXPECT_EQ (image.getPixelAt (scopeCorner.x, scopeCorner.y), palette::background) << "the scope's corner";
    EXPECT_EQ (image.getPixelAt (scopeCorner.x + 40, scopeCorner.y + 40), palette::well) << "inside the scope";
    EXPECT_EQ (image.getPixelAt (previewCorner.x, previewCorner.y), palette::card) << "the preview's corner";
}

namespace
{
using vantles::ui::widgets::WidgetInspector;

// Destination indices chosen because no scanned knob or chip edits them, so slots aimed at them
// never match a drop.
constexpr int amp = 3, pitch = 7, detuneHz = 11, phaseOffset = 12;

/** Every drop target on the canvas with the parameter it edits, and the source chips that can be dropped. */
class CanvasDrops : public vantles::test::ModulationSlotFixture
{
protected:
    // The canvas is sized at construction so that every card has built and placed its knobs and
    // chips before targets() reads them.
    CanvasDrops() { canvas.setSize (1100, 568); }

    // Exactly one of knob and chip is set, which tells the test how to check that a routing took
    // effect: a knob reports isModulated, and a chip shows a source bar.
    struct Target
    {
        juce::DragAndDropTarget& target;
        juce::String paramId;
        widgets::KnobWidget* knob = nullptr;
        widgets::ValueChip* chip = nullptr;
    };

    // Collects 20 targets: six per oscillator card (a knob and a chip for each of DCW, level and
    // drift) plus eight chips from the other panels.
    std::vector<Target> targets()
    {
        std::vector<Target> all;

        for (auto* card : { canvas.osc1Card.get(), canvas.osc2Card.get() })
        {
            const auto prefix = card == canvas.osc1Card.get() ? juce::String ("osc1") : juce::String ("osc2");
            all.push_back ({ *card->dcwKnob, prefix + "DcwDepth", card->dcwKnob.get() });
            all.push_back ({ *card->levelKnob, prefix + "Level", card->levelKnob.get() });
            // Both cards' drift controls edit the one shared oscDrift parameter, so they map to
            // the same destination.
            all.push_back ({ *card->driftKnob, "oscDrift", card->driftKnob.get() });
            all.push_back ({ *card->dcwChip, prefix + "DcwDepth", nullptr, card->dcwChip.get() });
            all.push_back ({ *card->levelChip, prefix + "Level", nullptr, card->levelChip.get() });
            all.push_back ({ *card->driftChip, "oscDrift", nullptr, card->driftChip.get() });
        }

        auto& filter = *canvas.filterPanel;
        const std::pair<widgets::ValueChip*, const char*> chips[] = {
            { filter.cutoffChip.get(), "filterCutoff" },       { filter.resonanceChip.get(), "filterReso" },
            { filter.envAmountChip.get(), "filterEnvAmount" }, { canvas.driveCard->amountChip.get(), "drive" },
            { canvas.subStrip->levelChip.get(), "subLevel" },  { canvas.noiseStrip->levelChip.get(), "noiseLevel" },
            { canvas.lfoCard->rateChip.get(), "lfo1Rate" },    { canvas.lfoCard->depthChip.get(), "lfo1Depth" },
        };

        for (const auto& [chip, id] : chips)
            all.push_back ({ *chip, id, nullptr, chip });

        return all;
    }

    std::vector<widgets::SourceChip*> sources()
    {
        // The LFO chip, the two envelope chips and every MIDI source chip, in that order.
        std::vector<widgets::SourceChip*> all { canvas.lfoCard->sourceChip.get(),
                                                canvas.envelopeSources->dcw1Chip.get(),
                                                canvas.envelopeSources->dcw2Chip.get() };

        for (auto& chip : canvas.midiSources->sourceChips)
            all.push_back (chip.get());

        return all;
    }

    /** Drops the chip's drag on the target, as the editor's drag container would. */
    static void drop (Target& t, widgets::SourceChip& source)
    {
        // The call order matches what a drag container does: ask whether the target is interested,
        // enter, then drop. If the ASSERT fails, it leaves only this helper, and the caller goes
        // on to its own checks.
        const juce::DragAndDropTarget::SourceDetails details { source.dragDescription(), &source, {} };
        ASSERT_TRUE (t.target.isInterestedInDragSource (details));
        t.target.itemDragEnter (details);
        t.target.itemDropped (details);
    }

    // Entries fill slots 1, 2, 3 and 4 in order, so a four-entry list rewrites every slot before
    // each case.
    void startFrom (std::initializer_list<std::tuple<int, int, float>> slots)
    {
        auto slot = 1;

        for (const auto& [src, dest, amt] : slots)
            setSlot (slot++, src, dest, amt);
    }

    SingleCanvasView canvas { processor };
};
} // namespace

TEST_F (CanvasDrops, EverySourceOnEveryKnobAndChipFollowsTheSlotRule)
{
    auto sourceChips = sources();
    // These counts guard the loops below: a target or source missing from the view would shrink
    // the matrix of cases without failing otherwise.
    ASSERT_EQ (sourceChips.size(), 7u);
    auto dropTargets = targets();
    ASSERT_EQ (dropTargets.size(), 20u);

    for (auto& t : dropTargets)
    {
        const auto dest = widgets::destinationIndexForParameter (t.paramId);
        ASSERT_GT (dest, 0) << t.paramId;

        for (auto* sourceChip : sourceChips)
        {
            const auto src = widgets::sourceIndexFromId (sourceChip->getSourceId());
            // Picks a source index different from the one being dropped, so busy slots can match
            // neither the source nor the destination.
            const auto other = src == 1 ? 2 : 1;
            SCOPED_TRACE (sourceChip->getSourceId() + " on " + t.paramId + (t.knob != nullptr ? " knob" : " chip"));

            {
                SCOPED_TRACE ("every slot busy with other destinations: nothing changes");
                // All four slots are filled with destinations that no target edits, so no slot is
                // free and none already points at the target. The drop must then write nothing,
                // and the knob's modulated state must stay as it was before the drop.
                startFrom ({ { other, amp, 0.5f },
                             { other, pitch, 0.2f },
                             { other, detuneHz, 0.3f },
                             { other, phaseOffset, -0.4f } });
                const auto wasModulated = t.knob != nullptr && t.knob->isModulated();
                drop (t, *sourceChip);
                EXPECT_TRUE (written().isEmpty());

                if (t.knob != nullptr)
                    EXPECT_EQ (t.knob->isModulated(), wasModulated);
                else
                    EXPECT_TRUE (WidgetInspector::sourceId (*t.chip).isEmpty()) << "no source bar";
            }

            {
                SCOPED_TRACE ("a free slot takes the routing");
                // Slots 2 to 4 are empty, so the drop takes slot 2, the first free one. It writes
                // its amount, destination and source, with a new routing starting at 0.35.
                startFrom ({ { 1, amp, 0.5f }, { 0, 0, 0.0f }, { 0, 0, 0.0f }, { 0, 0, 0.0f } });
                drop (t, *sourceChip);
                EXPECT_EQ (source (2), src);
                EXPECT_EQ (destination (2), dest);
                EXPECT_NEAR (amount (2), 0.35f, 1e-6f);
                EXPECT_EQ (written(), juce::StringArray ({ "mod2Amount", "mod2Dest", "mod2Source" }));

                if (t.knob != nullptr)
                    EXPECT_TRUE (t.knob->isModulated());
                else
                    EXPECT_EQ (WidgetInspector::sourceId (*t.chip), sourceChip->getSourceId());
            }

            {
                SCOPED_TRACE ("the slot already aimed at the destination takes the source");
                // Slot 3 already aims at the destination, so it wins over the free slot 2. Only
                // its source is rewritten, and the 0.6 amount stays as it was.
                startFrom ({ { 1, amp, 0.5f }, { 0, 0, 0.0f }, { other, dest, 0.6f }, { 0, 0, 0.0f } });
                drop (t, *sourceChip);
                EXPECT_EQ (source (3), src);
                EXPECT_NEAR (amount (3), 0.6f, 1e-6f) << "a sounding amount stays";
                EXPECT_EQ (written(), juce::StringArray ({ "mod3Source" }));
            }
        }
    }
}
