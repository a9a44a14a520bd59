/*
 * Tests for the knob widget. They check its sizes, its context menu and what each menu result
 * does, and its gestures: drag, wheel, double-click, ring edits and drops. They also check how it
 * follows modulation routings and MIDI learn. The `Knob` fixture binds a size-1 knob to the
 * processor's "filterCutoff" through a `SliderAttachment`. Routing features such as the modulation
 * submenu, learn, reveal and drops are only available after `wire()` connects the knob to the
 * matrix as destination 1. Most tests follow the same pattern: set parameters, call
 * `ParameterWatch::deliverPendingChanges()` so the widget sees them, then count host gestures with
 * `GestureCount`.
 */
#include "ui/widgets/KnobWidget.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationSlots.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantles::test;
using vantles::ui::widgets::KnobWidget;
namespace matrix = vantles::ui::matrix;
namespace palette = vantles::ui::palette;

namespace
{
// One flattened popup-menu entry, holding just the fields the menu assertions compare.
struct MenuLine
{
    juce::String text;
    int id;
    bool separator, header, submenu;
};

// Walks only the top level of the menu in order. A submenu shows up as one line with `submenu`
// set, and its items must be read by calling `linesOf` again on `subMenu`.
std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({item.text, item.itemID, item.isSeparator, item.isSectionHeader, item.subMenu != nullptr});
    }

    return lines;
}

// Label of the submenu entry, built from UTF-8 so the trailing arrow glyph compares equal to the
// widget's text.
const juce::String modulateFrom = juce::String::fromUTF8 ("Modulate from \xe2\x96\xb8");

/** A processor and a size-1 knob bound to the filter cutoff, optionally wired as destination 1. */
class Knob : public ::testing::Test
{
protected:
    // Connects the knob to the matrix as `cutoffDestination`. The reveal hook records each
    // destination it is called with, so tests can check what was revealed.
    void wire()
    {
        matrix::wireKnob (knob, processor, "filterCutoff", cutoffDestination,
                          [this] (int destination) { revealed.push_back (destination); });
    }

    static constexpr int cutoffDestination = 1;
    VantlesAudioProcessor processor;
    KnobWidget knob{1, false, false};
    // Declared after `knob` and `processor` so it is built after them and destroyed before them.
    vantles::ui::SliderAttachment attachment{processor.apvts, "filterCutoff", knob};
    juce::RangedAudioParameter& cutoff = parameter (processor, "filterCutoff");
    std::vector<int> revealed;
};
} // namespace

// Kinds 0 to 3 each have their own size, while out-of-range kinds such as 7 and -1 fall back to
// the kind-1 size of 56 by 89.
TEST (KnobWidget, SizeKindsSetTheComponentSize)
{
    const std::pair<int, juce::Point<int>> cases[] = {
        {0, {52, 85}}, {1, {56, 89}}, {2, {64, 97}}, {3, {96, 138}}, {7, {56, 89}}, {-1, {56, 89}},
    };

    for (const auto& [kind, size] : cases)
    {
        SCOPED_TRACE (kind);
        KnobWidget knob (kind, false, false);
        EXPECT_EQ (knob.getWidth(), size.x);
        EXPECT_EQ (knob.getHeight(), size.y);
    }
}

// Without `wire()` the menu carries no routing, learn or reveal entries.
TEST_F (Knob, AnUnwiredMenuOffersResetCopyAndPasteOnly)
{
    const auto lines = linesOf (knob.createContextMenu());
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[0].text, "Reset to default");
    EXPECT_EQ (lines[0].id, KnobWidget::resetItem);
    EXPECT_EQ (lines[1].text, "Copy value");
    EXPECT_EQ (lines[2].text, "Paste value");
    EXPECT_EQ (lines[2].id, KnobWidget::pasteItem);
}

// The two middle lines are not checked here; only the positions of the submenu, learn, paste,
// separator and reveal entries are fixed.
TEST_F (Knob, AWiredUnmodulatedMenuStartsWithTheSourcesThenLearn)
{
    wire();
    EXPECT_FALSE (knob.isModulated());

    const auto lines = linesOf (knob.createContextMenu());
    ASSERT_EQ (lines.size(), 7u);
    EXPECT_EQ (lines[0].text, modulateFrom);
    EXPECT_TRUE (lines[0].submenu);
    EXPECT_EQ (lines[1].text, "MIDI learn");
    EXPECT_EQ (lines[4].text, "Paste value");
    EXPECT_TRUE (lines[5].separator);
    EXPECT_EQ (lines[6].text, "Reveal in matrix");

    // A fresh menu is built because `linesOf` flattens the submenu away. The first item of the top
    // level is the "Modulate from" submenu, whose seven sources use ids 101 to 107.
    const auto menu = knob.createContextMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    const auto sources = linesOf (*it.getItem().subMenu);
    ASSERT_EQ (sources.size(), 7u);
    EXPECT_EQ (sources.front().text, "Velocity");
    EXPECT_EQ (sources.front().id, 101);
    EXPECT_EQ (sources.back().text, "DCW env osc 2");
    EXPECT_EQ (sources.back().id, 107);
}

// Assigning source 5 before wiring shows that `wire()` picks up an existing routing. The header
// reports that source as LFO 1 with its amount.
TEST_F (Knob, AModulatedMenuStartsWithTheRoutingAndItsRemoval)
{
    matrix::assignSource (processor.apvts, 5, cutoffDestination);
    wire();
    EXPECT_TRUE (knob.isModulated());

    const auto lines = linesOf (knob.createContextMenu());
    ASSERT_GE (lines.size(), 5u);
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[0].text, juce::String::fromUTF8 ("Modulating: LFO 1 \xc2\xb7 +35 %"));
    EXPECT_EQ (lines[1].text, modulateFrom);
    EXPECT_EQ (lines[2].text, "Remove modulation");
    EXPECT_EQ (lines[2].id, KnobWidget::removeModulationItem);
    EXPECT_TRUE (lines[3].separator);
    EXPECT_EQ (lines[4].text, "MIDI learn");
}

// Runs the same check twice, once through the menu's reset item and once through a double-click at
// the knob centre. Each path must land on the cutoff default of 20000 within a single
// begin/change/end gesture.
TEST_F (Knob, ResetAndDoubleClickReturnToTheDefaultInOneGesture)
{
    for (const auto viaMenu : {true, false})
    {
        SCOPED_TRACE (viaMenu ? "menu" : "double-click");
        setPlain (processor, "filterCutoff", 1000.0f);
        vantles::ui::ParameterWatch::deliverPendingChanges();
        GestureCount count (cutoff);

        if (viaMenu)
            knob.handleMenuResult (KnobWidget::resetItem);
        else
            knob.mouseDoubleClick (mouseAt (knob, {28, 28}, juce::ModifierKeys::leftButtonModifier, 2));

        EXPECT_NEAR (plain (processor, "filterCutoff"), 20000.0f, 0.5f);
        EXPECT_TRUE (count.isOneGesture());
    }
}

// Result 0 stands for a dismissed menu, and 99 matches no item. Neither may start a gesture,
// change the value or start learning.
TEST_F (Knob, ADismissedMenuDoesNothing)
{
    wire();
    setPlain (processor, "filterCutoff", 1000.0f);
    GestureCount count (cutoff);

    knob.handleMenuResult (0);
    knob.handleMenuResult (99);

    EXPECT_EQ (count.changes + count.begins, 0);
    EXPECT_FALSE (knob.isLearning());
}

// The callback is taken before the knob and its attachment are destroyed. Every later result,
// including the source id 105, must leave the drive value, the learn state and destination 2's
// routing untouched.
TEST_F (Knob, AMenuResultArrivingAfterTheKnobIsGoneDoesNothing)
{
    auto doomed = std::make_unique<KnobWidget> (1, false, false);
    auto doomedAttachment = std::make_unique<vantles::ui::SliderAttachment> (processor.apvts, "drive", *doomed);
    matrix::wireKnob (*doomed, processor, "drive", 2);
    setPlain (processor, "drive", 12.0f);

    const auto reportResult = doomed->menuResultCallback();
    doomedAttachment.reset();
    doomed.reset();

    for (const auto result : {0, 2, 3, 5, 7, 105})
        reportResult (result);

    EXPECT_NEAR (plain (processor, "drive"), 12.0f, 1.0e-4f);
    EXPECT_FALSE (processor.isLearning ("drive"));
    EXPECT_EQ (matrix::slotForDestination (processor.apvts, 2), 0);
}

// Id 105 is the fifth source. It lands in slot 2 because slot 1 already holds the routing to
// destination 3 (amp), and removing the cutoff routing must leave that one in place.
TEST_F (Knob, ModulateFromRoutesTheChosenSourceAndRemoveClearsIt)
{
    wire();
    knob.handleMenuResult (105);

    EXPECT_TRUE (knob.isModulated());
    EXPECT_EQ (matrix::slotForDestination (processor.apvts, cutoffDestination), 2);
    EXPECT_EQ (juce::roundToInt (plain (processor, "mod2Source")), 5);

    knob.handleMenuResult (KnobWidget::removeModulationItem);
    EXPECT_FALSE (knob.isModulated());
    EXPECT_EQ (matrix::slotForDestination (processor.apvts, cutoffDestination), 0);
    EXPECT_EQ (matrix::slotForDestination (processor.apvts, 3), 1) << "the routing to amp stays";
}

// The learn item toggles: a second selection cancels the pending learn, and while learning the
// menu's second line reads "Cancel MIDI learn".
TEST_F (Knob, LearnTogglesTheProcessorsPendingLearn)
{
    wire();
    knob.handleMenuResult (KnobWidget::midiLearnItem);
    EXPECT_TRUE (processor.isLearning ("filterCutoff"));
    EXPECT_TRUE (knob.isLearning());

    const auto lines = linesOf (knob.createContextMenu());
    EXPECT_EQ (lines[1].text, "Cancel MIDI learn");

    knob.handleMenuResult (KnobWidget::midiLearnItem);
    EXPECT_FALSE (processor.isLearning ("filterCutoff"));
    EXPECT_FALSE (knob.isLearning());
}

// The processor keeps one pending learn, so a learn on another knob replaces this one. The
// dispatch loop runs for 120 ms so each knob has a chance to notice the change before the checks.
TEST_F (Knob, ThePulseStopsWhenTheLearnEndsElsewhere)
{
    wire();
    KnobWidget other (0, false, false);
    matrix::wireKnob (other, processor, "drive", 2);

    knob.handleMenuResult (KnobWidget::midiLearnItem);
    other.handleMenuResult (KnobWidget::midiLearnItem);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);

    EXPECT_FALSE (knob.isLearning()) << "another knob took the learn";
    EXPECT_TRUE (other.isLearning());

    processor.cancelLearn();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);
    EXPECT_FALSE (other.isLearning());
}

// The hook receives the destination the knob was wired with, here 1.
TEST_F (Knob, RevealCallsTheHookItWasWiredWithWithTheDestination)
{
    wire();
    knob.handleMenuResult (KnobWidget::revealItem);
    EXPECT_EQ (revealed, std::vector<int> { cutoffDestination });
}

// Wiring with no hook drops the separator and the reveal entry, so paste stays the last line.
TEST_F (Knob, WiredWithoutARevealHookTheMenuOffersNoReveal)
{
    matrix::wireKnob (knob, processor, "filterCutoff", cutoffDestination);
    const auto lines = linesOf (knob.createContextMenu());
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.back().text, "Paste value");
}

// Drags up 125 pixels from the bottom of the range. Since 250 pixels cover the whole normalised
// range, the value ends at 0.5, all inside one gesture from press to release.
TEST_F (Knob, AnUpwardDragRaisesTheValueInOneGesture)
{
    setPlain (processor, "filterCutoff", 20.0f);
    vantles::ui::ParameterWatch::deliverPendingChanges();
    GestureCount count (cutoff);
    const juce::Point<float> start (28.0f, 28.0f);

    knob.mouseDown (mouseAt (knob, start));
    knob.mouseDrag (
        mouseAt (knob, start + juce::Point<float> (0.0f, -125.0f), juce::ModifierKeys::leftButtonModifier, 1, start));
    knob.mouseUp (mouseAt (knob, start + juce::Point<float> (0.0f, -125.0f), {}, 1, start));

    EXPECT_NEAR (cutoff.getValue(), 0.5f, 1.0e-3f) << "250 pixels span the whole range";
    EXPECT_TRUE (count.isOneGesture());
}

// A single wheel event raises the value and is wrapped in its own begin/end pair.
TEST_F (Knob, AWheelNotchIsOneGesture)
{
    setPlain (processor, "filterCutoff", 1000.0f);
    vantles::ui::ParameterWatch::deliverPendingChanges();
    GestureCount count (cutoff);

    knob.mouseWheelMove (mouseAt (knob, {28, 28}, {}), wheel (0.5f));

    EXPECT_GT (plain (processor, "filterCutoff"), 1000.0f);
    EXPECT_TRUE (count.isOneGesture());
}

// The knob centre is (28, 28) and the modulation ring has radius 27. A press within 5 pixels of
// the ring, inside or out, edits the slot 2 amount; a press 6 pixels outside edits the value
// instead. Each case drags up 150 pixels. A plain drag takes the amount from 0 to 1, while with
// shift the same drag only reaches 0.375.
TEST_F (Knob, ThePressDecidesBetweenRingAndValueBy5Pixels)
{
    matrix::assignSource (processor.apvts, 5, cutoffDestination);
    setPlain (processor, "mod2Amount", 0.0f);
    wire();
    const juce::Point<float> centre (28.0f, 28.0f);
    const auto ringRadius = 27.0f;

    struct Case
    {
        float outside;
        juce::ModifierKeys modifiers;
        float expectedAmount;
        bool ringEdit;
    };

    const Case cases[] = {
        {4.0f, juce::ModifierKeys::leftButtonModifier, 1.0f, true},
        {4.0f, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), 0.375f,
         true},
        {-5.0f, juce::ModifierKeys::leftButtonModifier, 1.0f, true},
        {6.0f, juce::ModifierKeys::leftButtonModifier, 0.0f, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outside);
        // Resets both parameters each round so every case starts from the same amount and value.
        setPlain (processor, "mod2Amount", 0.0f);
        setPlain (processor, "filterCutoff", 20.0f);
        vantles::ui::ParameterWatch::deliverPendingChanges();
        GestureCount amountCount (parameter (processor, "mod2Amount"));
        GestureCount valueCount (cutoff);

        const auto press = centre + juce::Point<float> (ringRadius + c.outside, 0.0f);
        const auto dragged = press + juce::Point<float> (0.0f, -150.0f);
        knob.mouseDown (mouseAt (knob, press, c.modifiers));
        knob.mouseDrag (mouseAt (knob, dragged, c.modifiers, 1, press));
        knob.mouseUp (mouseAt (knob, dragged, c.modifiers.withoutMouseButtons(), 1, press));

        EXPECT_NEAR (plain (processor, "mod2Amount"), c.expectedAmount, 1.0e-5f);
        EXPECT_EQ (amountCount.isOneGesture(), c.ringEdit);
        EXPECT_EQ (valueCount.isOneGesture(), !c.ringEdit);
        EXPECT_EQ (valueCount.changes == 0, c.ringEdit);
    }
}

// With no routing there is no ring to edit, so a press right on the ring radius begins a value
// gesture instead.
TEST_F (Knob, ARingPressOnAnUnmodulatedKnobMovesTheValue)
{
    wire();
    GestureCount count (cutoff);
    const juce::Point<float> onRing (28.0f + 27.0f, 28.0f);
    knob.mouseDown (mouseAt (knob, onRing));
    knob.mouseUp (mouseAt (knob, onRing, {}));
    EXPECT_EQ (count.begins, 1);
}

// Sources are accepted by lowercase string id or by a number. Case matters ("LFO1" is refused),
// and 0 and 9 are refused. The "modwheel" drop becomes source 3 in slot 2, the first free slot.
TEST_F (Knob, DroppedSourcesRouteToTheKnobsDestination)
{
    EXPECT_FALSE (knob.isInterestedInDragSource (dragOf ("lfo1"))) << "drops are off until wired";

    wire();
    EXPECT_TRUE (knob.isInterestedInDragSource (dragOf ("lfo1")));
    EXPECT_TRUE (knob.isInterestedInDragSource (dragOf (3)));
    EXPECT_FALSE (knob.isInterestedInDragSource (dragOf ("LFO1")));
    EXPECT_FALSE (knob.isInterestedInDragSource (dragOf (9)));
    EXPECT_FALSE (knob.isInterestedInDragSource (dragOf (0)));

    knob.itemDragEnter (dragOf ("modwheel"));
    knob.itemDropped (dragOf ("modwheel"));
    EXPECT_TRUE (knob.isModulated());
    EXPECT_EQ (juce::roundToInt (plain (processor, "mod2Source")), 3);
    EXPECT_EQ (juce::roundToInt (plain (processor, "mod2Dest")), cutoffDestination);
}

// Slots 2 to 4 are filled with unrelated destinations and slot 1 holds the default amp routing, so
// the drop finds no free slot and leaves the cutoff unrouted.
TEST_F (Knob, ADropWithEverySlotBusyLeavesTheKnobWithoutRing)
{
    for (auto slot = 2; slot <= 4; ++slot)
        matrix::assignSource (processor.apvts, slot, 10 + slot);

    wire();
    knob.itemDropped (dragOf ("lfo1"));
    EXPECT_FALSE (knob.isModulated());
    EXPECT_EQ (matrix::slotForDestination (processor.apvts, cutoffDestination), 0);
}

// At 20000 the value arc reaches the top of the track, so pixel (28, 6) shows the arc colour.
// Pressing turns it from `signal` to `hot`, within a tolerance of 40.
TEST_F (Knob, TheValueArcTurnsHotWhilePressed)
{
    setPlain (processor, "filterCutoff", 20000.0f);
    vantles::ui::ParameterWatch::deliverPendingChanges();

    // At the top of the range the arc passes 12 o'clock on the track, 22 pixels above the centre.
    const auto arcTop = [this] { return snapshot (knob).getPixelAt (28, 6); };
    EXPECT_TRUE (near (arcTop(), palette::signal, 40)) << arcTop().toDisplayString (true);

    knob.mouseDown (mouseAt (knob, {28.0f, 28.0f}));
    EXPECT_TRUE (near (arcTop(), palette::hot, 40)) << arcTop().toDisplayString (true);
    knob.mouseUp (mouseAt (knob, {28.0f, 28.0f}, {}));
}

// Parameter writes from another thread must not change the widget until the message thread
// delivers the pending changes.
TEST_F (Knob, TheRingFollowsRoutingsMadeElsewhereOnTheMessageThreadOnly)
{
    wire();
    ASSERT_FALSE (knob.isModulated());

    // A preset or the host routes the LFO to the cutoff from another thread.
    setOnOtherThread (parameter (processor, "mod2Dest"), (float) cutoffDestination);
    setOnOtherThread (parameter (processor, "mod2Source"), 5.0f);
    EXPECT_FALSE (knob.isModulated()) << "nothing changes before the message thread delivers";

    vantles::ui::ParameterWatch::deliverPendingChanges();
    EXPECT_TRUE (knob.isModulated());

    setPlain (processor, "mod2Source", 0.0f);
    vantles::ui::ParameterWatch::deliverPendingChanges();
    EXPECT_FALSE (knob.isModulated());
}

// A second knob wired to destination 8 shows that routings for other destinations never repaint
// either knob. Twenty automated changes to the slot 1 amount cause no repaint at all.
TEST_F (Knob, OnlyChangesToItsOwnRoutingRepaintIt)
{
    wire();
    KnobWidget level (2, false, false);
    matrix::wireKnob (level, processor, "osc1Level", 8);
    auto& cutoffRepaints = RepaintCounter::attachTo (knob);
    auto& levelRepaints = RepaintCounter::attachTo (level);
    const auto deliver = [] { vantles::ui::ParameterWatch::deliverPendingChanges(); };

    // Automation of velocity -> amp, a routing neither knob shows.
    for (auto i = 0; i < 20; ++i)
    {
        setOnOtherThread (parameter (processor, "mod1Amount"), (float) i / 20.0f);
        deliver();
    }

    EXPECT_EQ (cutoffRepaints.getCount(), 0);
    EXPECT_EQ (levelRepaints.getCount(), 0);

    struct Step
    {
        const char* name;
        std::function<void()> change;
        int cutoffRepaints;
    };

    // Only changes the ring displays repaint the cutoff knob: routing, amount, source and removal.
    // The curve, a repeated identical amount and another slot's destination cause no repaint.
    const Step steps[] = {
        { "routing the cutoff", [this] { matrix::assignSource (processor.apvts, 5, cutoffDestination); }, 1 },
        { "its amount", [this] { setOnOtherThread (parameter (processor, "mod2Amount"), -0.5f); }, 1 },
        { "its source", [this] { setPlain (processor, "mod2Source", 2.0f); }, 1 },
        { "its curve", [this] { setPlain (processor, "matrix2Curve", 1.0f); }, 0 },
        { "the same amount again", [this] { setPlain (processor, "mod2Amount", -0.5f); }, 0 },
        { "another slot's destination", [this] { setPlain (processor, "mod3Dest", 4.0f); }, 0 },
        { "removing it", [this] { matrix::clearDestination (processor.apvts, cutoffDestination); }, 1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        // Counts are reset per step so each expectation covers only that step's change.
        cutoffRepaints.reset();
        step.change();
        deliver();
        EXPECT_EQ (cutoffRepaints.getCount(), step.cutoffRepaints);
        EXPECT_EQ (levelRepaints.getCount(), 0);
    }
}
