/*
 * Drives source chips and a knob on a real display. A click, or Return or Space, opens the assign
 * menu. A press gives focus and an accent frame. A chip dragged onto the knob routes its source to
 * the filter cutoff in the modulation matrix. Events reach the chips either directly through their
 * mouse handlers or through the container's peer, where JUCE's own mouse handling runs and a drag
 * can start. MenusInside closes any open menu and reports whether one was open.
 */
#include "MenusInside.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/SourceChip.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::SourceChip;

namespace
{
// This destination index is passed to wireKnob for the cutoff and later looked up with
// slotForDestination, so the two must match.
constexpr int cutoff = 1;

/** What the editor is to a chip: the drag-and-drop container it sits in. */
struct Container : juce::Component, juce::DragAndDropContainer
{
};

/** Two chips in a container on the screen; skipped where there is no display. */
class SourceChipOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        // The children are placed and the knob wired before the container is on the desktop. Only
        // tests that call putOnScreen get a peer.
        container.setLookAndFeel (&look);
        container.setBounds (100, 100, 400, 120);
        lfo.setTopLeftPosition (10, 10);
        key.setTopLeftPosition (170, 10);
        knob.setTopLeftPosition (330, 10);
        container.addAndMakeVisible (lfo);
        container.addAndMakeVisible (key);
        container.addAndMakeVisible (knob);
        vantles::ui::matrix::wireKnob (knob, processor, "filterCutoff", cutoff);
        lfo.setState (&processor.apvts);
        key.setState (&processor.apvts);
    }

    void TearDown() override
    {
        // Open menus are closed before the container leaves the desktop and loses its look.
        MenusInside::closeOpenMenus();
        container.removeFromDesktop();
        container.setLookAndFeel (nullptr);
    }

    void putOnScreen()
    {
        container.addToDesktop (0);
        container.setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    /** Moves the real mouse over the container, as the window system would. */
    void mouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        // Positions are in the container's coordinates. Held buttons make a press or a drag, and
        // an empty set makes a release.
        container.getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, position, buttons, juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    VantlesAudioProcessor processor;
    MenusInside look;
    Container container;
    SourceChip lfo { "lfo1", "LFO 1" }, key { "key", "KEY" };
    vantles::ui::widgets::KnobWidget knob { 1, false, false };
    vantles::ui::SliderAttachment attachment { processor.apvts, "filterCutoff", knob };
};

const auto left = juce::ModifierKeys::leftButtonModifier;
} // namespace

TEST_F (SourceChipOnScreen, AClickOpensTheAssignMenuAndADragDoesNot)
{
    const juce::Point<float> at (40.0f, 20.0f);

    lfo.mouseDown (mouseAt (lfo, at));
    lfo.mouseUp (mouseAt (lfo, at));
    EXPECT_TRUE (MenusInside::closeOpenMenus());

    // A press that moved: no drag can start outside a real mouse drag, and no menu opens.
    lfo.mouseDown (mouseAt (lfo, at));
    // The release is 30 pixels right of the press, so it counts as a moved press and not a click.
    lfo.mouseUp (mouseAt (lfo, at + juce::Point<float> (30.0f, 0.0f), left, 1, at));
    EXPECT_FALSE (MenusInside::closeOpenMenus());

    // A chip without a state must open no menu on a click.
    lfo.setState (nullptr);
    lfo.mouseDown (mouseAt (lfo, at));
    lfo.mouseUp (mouseAt (lfo, at));
    EXPECT_FALSE (MenusInside::closeOpenMenus()) << "no state, no menu";
}

TEST_F (SourceChipOnScreen, ReturnAndSpaceOpenTheMenuOtherKeysDoNot)
{
    struct Case
    {
        int keyCode;
        bool opens;
    };

    for (const auto& c : { Case { juce::KeyPress::returnKey, true }, Case { juce::KeyPress::spaceKey, true },
                           Case { 'a', false }, Case { juce::KeyPress::tabKey, false } })
    {
        SCOPED_TRACE (c.keyCode);
        EXPECT_EQ (lfo.keyPressed (juce::KeyPress (c.keyCode)), c.opens);
        EXPECT_EQ (MenusInside::closeOpenMenus(), c.opens);
    }
}

TEST_F (SourceChipOnScreen, APressTakesTheFocusAndTheFrameTurnsAccent)
{
    putOnScreen();
    EXPECT_TRUE (near (snapshot (lfo).getPixelAt (78, 0), vantles::ui::palette::textMuted, 30));

    // Container point (50, 30) is (40, 20) inside lfo, which starts at (10, 10). The menu the
    // click opens is closed before focus is checked.
    mouse ({ 50.0f, 30.0f }, left);
    mouse ({ 50.0f, 30.0f }, {});
    MenusInside::closeOpenMenus();

    EXPECT_TRUE (lfo.hasKeyboardFocus (false));
    EXPECT_TRUE (near (snapshot (lfo).getPixelAt (78, 0), vantles::ui::palette::accent, 30));
}

TEST_F (SourceChipOnScreen, ADraggedChipDroppedOnAKnobRoutesItsSource)
{
    putOnScreen();

    // A press inside lfo, a small move, then a move across the container. The drag starts from
    // these moves and carries "lfo1".
    mouse ({ 50.0f, 30.0f }, left);
    mouse ({ 60.0f, 32.0f }, left);
    mouse ({ 200.0f, 45.0f }, left);

    ASSERT_TRUE (container.isDragAndDropActive());
    EXPECT_EQ (container.getCurrentDragDescription().toString(), "lfo1");

    // The other chip, dragged while this drag runs, starts nothing.
    const juce::Point<float> onKey (30.0f, 20.0f);
    key.mouseDown (mouseAt (key, onKey));
    key.mouseDrag (mouseAt (key, onKey + juce::Point<float> (20.0f, 0.0f), left, 1, onKey));
    EXPECT_EQ (container.getCurrentDragDescription().toString(), "lfo1");

    // Over the knob's dial, and let go.
    mouse ({ 358.0f, 40.0f }, left);
    mouse ({ 358.0f, 40.0f }, {});

    // The drop can finish after the release, so messages are pumped in 20 ms steps for up to 2
    // seconds.
    for (auto waited = 0; container.isDragAndDropActive() && waited < 2000; waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_FALSE (container.isDragAndDropActive());
    // The route to the cutoff takes slot 2, and that slot's mod2Source now holds choice 5.
    EXPECT_EQ (vantles::ui::matrix::slotForDestination (processor.apvts, cutoff), 2);
    EXPECT_EQ (vantles::ui::matrix::choiceIndex (processor.apvts, "mod2Source"), 5);
    EXPECT_FALSE (MenusInside::closeOpenMenus()) << "a drag is no click";
}
