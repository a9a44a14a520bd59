/*
 * Drives a whole Editor on a real processor inside a temporary home folder. It covers the stored
 * display scale and its four steps, keyboard shortcuts, view switching, child layout under one
 * scaling, snapping during window drags, the timer-fed footer and preset mark, the grain overlay
 * tile, and the host gestures each control emits. The EditorTest fixture opens editors on demand
 * and reads the settings file back to see what was stored. Scene, Action and expectSoundGestures
 * build a fresh editor for each user action, with a GestureRecorder whose faults, judged against
 * the action's gesture allowance, must come back empty.
 */
#include "ui/Editor.h"

#include "ClickButton.h"
#include "GestureRecorder.h"
#include "TemporaryHome.h"
#include "WidgetTestHelpers.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/EditorScale.h"
#include "ui/SettingsFile.h"
#include "ui/widgets/ModulationSlots.h"

#include <gtest/gtest.h>

using vantles::ui::Editor;
using namespace vantles::ui;

namespace
{
// commandModifier is the platform's main shortcut modifier (Cmd on macOS, Ctrl elsewhere), so the
// shortcut cases hold on each platform.
juce::KeyPress commandKey (int code)
{
    return juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0);
}

void runMessages()
{
    // Runs the message loop for up to 30 ms so that work the editor posted asynchronously, such as
    // a size correction, gets delivered.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

class EditorTest : public ::testing::Test
{
protected:
    /** Writes the scale into the settings file, as an earlier session would have left it. */
    static void storeScale (const juce::var& value) { storeSetting (*openSettingsFile(), displayScaleKey, value); }

    // The "<missing>" default lets a test tell a key that was never written apart from one written
    // with an empty value.
    static juce::String storedScale() { return openSettingsFile()->getValue (displayScaleKey, "<missing>"); }

    // Replaces any open editor. The new one is built before the old one is destroyed, because
    // make_unique runs before the assignment.
    Editor& open()
    {
        editor = std::make_unique<Editor> (processor);
        return *editor;
    }

    // Local bounds start at 0,0, so this compares only the editor's width and height.
    juce::Rectangle<int> size() const { return editor->getLocalBounds(); }

    // Declared first, so the temporary home is built before the processor and editor and outlives
    // both.
    vantles::test::TemporaryHome home;
    VantlesAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};
} // namespace

TEST_F (EditorTest, OpensAtTheStoredScale)
{
    struct Case
    {
        const char* stored; // nullptr: no key in the file
        juce::Rectangle<int> size;
        float scale;
    };

    const Case cases[] = {
        { nullptr, { 1100, 680 }, 1.0f }, { "1.3", { 1375, 850 }, 1.25f }, { "0.875", { 825, 510 }, 0.75f },
        { "1.5", { 1650, 1020 }, 1.5f },  { "abc", { 825, 510 }, 0.75f },   { "", { 825, 510 }, 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "missing" : c.stored);
        // Starts each case from an empty settings file, so a key left by the previous case cannot
        // stand in for a missing one.
        openSettingsFile()->getFile().deleteFile();

        if (c.stored != nullptr)
            storeScale (c.stored);

        // "1.3" is not a step and snaps to 1.25. "0.875" is a tie and goes down to 0.75. "abc" and
        // "" land on 0.75, the step that a zero scale snaps to.
        open();
        EXPECT_EQ (size(), c.size);
        EXPECT_EQ (editor->getScale(), c.scale);

        // Opening writes nothing: an in-between value stays until the scale is next written.
        EXPECT_EQ (storedScale(), c.stored == nullptr ? "<missing>" : c.stored);

        // Exactly one scale button is toggled on: the one whose step equals the snapped scale.
        for (size_t i = 0; i < widgets::SettingsPanel::scaleSteps.size(); ++i)
            EXPECT_EQ (editor->settingsPanel.scaleButtons[i].getToggleState(),
                       widgets::SettingsPanel::scaleSteps[i] == c.scale);

        editor.reset();
    }
}

TEST_F (EditorTest, ScaleShortcutsStepWithinTheFourSizes)
{
    struct Case
    {
        float from;
        juce::KeyPress key;
        bool used;
        float to;
    };

    // '=' and '+' step up, '-' and '_' step down, and '0' returns to 1.0, each stopping at the
    // ends. A key without the command modifier, with alt instead, or a letter with command is not
    // consumed and leaves the scale alone.
    const Case cases[] = {
        { 1.25f, commandKey ('='), true, 1.5f },   { 1.5f, commandKey ('='), true, 1.5f },
        { 0.75f, commandKey ('+'), true, 1.0f },   { 1.0f, commandKey ('-'), true, 0.75f },
        { 0.75f, commandKey ('-'), true, 0.75f },  { 1.5f, commandKey ('_'), true, 1.25f },
        { 1.5f, commandKey ('0'), true, 1.0f },    { 0.75f, commandKey ('0'), true, 1.0f },
        { 1.0f, juce::KeyPress ('='), false, 1.0f }, { 1.0f, commandKey ('a'), false, 1.0f },
        { 1.0f, juce::KeyPress ('=', juce::ModifierKeys::altModifier, 0), false, 1.0f },
    };

    open();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription() + " at " + juce::String (c.from));
        editor->applyScale (c.from);
        EXPECT_EQ (editor->keyPressed (c.key), c.used);
        EXPECT_EQ (editor->getScale(), c.to);
        EXPECT_EQ (size(), editorBoundsForScale (c.to));
        // After every press, used or not, the settings file must hold the current step.
        EXPECT_DOUBLE_EQ (openSettingsFile()->getDoubleValue (displayScaleKey, 0.0), (double) c.to);
    }
}

TEST_F (EditorTest, EscapeLeavesTheBrowserOnly)
{
    open();

    for (const auto view : { canvasViewId, matrixViewId })
    {
        editor->setActiveView (view);
        // Outside the browser, Escape is not consumed, so it passes on up the component chain and
        // the view stays.
        EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (editor->getActiveView(), view);
    }

    editor->setActiveView (browserViewId);
    // Shift+Escape is not taken; only plain Escape closes the browser and returns to the canvas.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (editor->getActiveView(), canvasViewId);
}

TEST_F (EditorTest, ViewsShowTheirParts)
{
    struct Case
    {
        int view;
        bool canvas, browser, footer, matrix;
    };

    // The browser replaces canvas and footer, while the matrix slide-out shows on top of the
    // canvas with the footer still present. The header stays in every view.
    const Case cases[] = {
        { browserViewId, false, true, false, false },
        { matrixViewId, true, false, true, true },
        { canvasViewId, true, false, true, false },
    };

    open();
    EXPECT_EQ (editor->getActiveView(), canvasViewId);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.view);
        // The settings panel is shown before each switch, to check that changing view always hides
        // it.
        editor->settingsPanel.setVisible (true);
        editor->setActiveView (c.view);
        EXPECT_EQ (editor->getActiveView(), c.view);
        EXPECT_EQ (editor->canvasView->isVisible(), c.canvas);
        EXPECT_EQ (editor->browseView->isVisible(), c.browser);
        EXPECT_EQ (editor->footer.isVisible(), c.footer);
        EXPECT_EQ (editor->matrixSlideOut.isVisible(), c.matrix);
        EXPECT_TRUE (editor->header.isVisible());
        EXPECT_FALSE (editor->settingsPanel.isVisible());
        // Its bounds stay in logical design pixels: 320 wide ending at the 1100 edge (780 + 320),
        // from the 72 offset down to 640 (72 + 568), above the footer.
        EXPECT_EQ (editor->settingsPanel.getBounds(), juce::Rectangle<int> (780, 72, 320, 568));
    }
}

TEST_F (EditorTest, ChildrenLieAtTheirLogicalPlacesUnderOneScaling)
{
    // At 1.25 the editor is 1375 x 850, while every child bounds below stays in the 1100 x 680
    // logical space.
    storeScale (1.25);
    open();

    // The header takes 0 to 64, the canvas 72 to 640 and the footer 648 to 680. The browser covers
    // the whole logical area.
    EXPECT_EQ (editor->header.getBounds(), juce::Rectangle<int> (0, 0, 1100, 64));
    EXPECT_EQ (editor->footer.getBounds(), juce::Rectangle<int> (0, 648, 1100, 32));
    EXPECT_EQ (editor->canvasView->getBounds(), juce::Rectangle<int> (0, 72, 1100, 568));
    EXPECT_EQ (editor->browseView->getBounds(), juce::Rectangle<int> (0, 0, 1100, 680));
    EXPECT_EQ (editor->matrixSlideOut.getBounds(), juce::Rectangle<int> (16, 320, 1068, 320));

    // The footer's bottom-right corner lands on the editor's.
    const auto corner = editor->getLocalPoint (&editor->footer, juce::Point<int> (1100, 32));
    // The corner at logical (1100, 680) times 1.25 gives (1375, 850), so the footer's conversion
    // goes through the single scale of its parent.
    EXPECT_EQ (corner, juce::Point<int> (1375, 850));

    // Later children lie above earlier ones.
    auto* content = editor->header.getParentComponent();
    // All three children share the header's parent, so their indices there give their stacking
    // order.
    EXPECT_LT (content->getIndexOfChildComponent (editor->canvasView.get()),
               content->getIndexOfChildComponent (&editor->matrixSlideOut));
    EXPECT_LT (content->getIndexOfChildComponent (&editor->matrixSlideOut),
               content->getIndexOfChildComponent (&editor->settingsPanel));
}

TEST_F (EditorTest, CallbacksOfTheChildrenSwitchViewsAndScale)
{
    open();
    juce::Array<juce::File> revealed;
    // Replaces the file-manager launch, so reveals are recorded instead of opening a window.
    editor->revealInFileManager = [&] (const juce::File& folder) { revealed.add (folder); };

    editor->header.onBrowse();
    EXPECT_EQ (editor->getActiveView(), browserViewId);
    editor->browseView->onClose();
    EXPECT_EQ (editor->getActiveView(), canvasViewId);
    editor->canvasView->onExpandMatrix();
    EXPECT_EQ (editor->getActiveView(), matrixViewId);
    editor->matrixSlideOut.onClose();
    EXPECT_EQ (editor->getActiveView(), canvasViewId);
    editor->setActiveView (matrixViewId);
    // Closing settings while the matrix is shown also returns to the canvas.
    editor->settingsPanel.onClose();
    EXPECT_EQ (editor->getActiveView(), canvasViewId);

    // Choosing a step through the panel resizes, toggles the fourth button (1.5) and stores "1.5"
    // in one go.
    editor->settingsPanel.onScaleChosen (1.5f);
    EXPECT_EQ (size(), juce::Rectangle<int> (1650, 1020));
    EXPECT_TRUE (editor->settingsPanel.scaleButtons[3].getToggleState());
    EXPECT_EQ (storedScale(), "1.5");

    // The settings panel and the header's preset navigator both go through the same reveal hook.
    editor->settingsPanel.onRevealUserFolder();
    editor->header.presetNav.onRevealUserFolder();
    ASSERT_EQ (revealed.size(), 2);
    // The user folder lies under the temporary home and already exists by the time it is revealed.
    EXPECT_EQ (revealed[0], home.folder.getChildFile (".config/Vantles/User"));
    EXPECT_TRUE (revealed[0].isDirectory());
}

TEST_F (EditorTest, DraggingSnapsToTheStepSizes)
{
    open();
    // checkBounds rewrites the proposed bounds in place. The four flags say which edges are being
    // dragged: top, left, bottom, right.
    auto& constrainer = *editor->getConstrainer();
    const juce::Rectangle<int> screen (0, 0, 4000, 3000);
    const juce::Rectangle<int> previous (300, 200, 1100, 680);

    // The corner dragged to about 1200 x 742.
    auto bounds = juce::Rectangle<int> (300, 200, 1200, 742);
    // 1200/1100 is about 1.09 and 742/680 about 1.09, so the average snaps back to 1.0 and the
    // size is 1100 x 680.
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (300, 200, 1100, 680));

    bounds = juce::Rectangle<int> (300, 200, 1330, 830);
    // 1330/1100 is about 1.21 and 830/680 about 1.22. The average of about 1.215 is nearer 1.25,
    // which gives 1375 x 850.
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (300, 200, 1375, 850));

    // Dragged by the left edge, the right edge stays; by the top edge, the bottom stays.
    bounds = juce::Rectangle<int> (-20, 200, 1420, 680);
    // A width of 1420 (ratio 1.29) and a height of 680 (1.0) average about 1.145, which snaps to
    // 1.25. The width becomes 1375, and x moves so the right edge stays at 1400.
    constrainer.checkBounds (bounds, previous, screen, false, true, false, false);
    EXPECT_EQ (bounds.getRight(), previous.getRight());
    EXPECT_EQ (bounds.getWidth(), 1375);

    bounds = juce::Rectangle<int> (300, 400, 1100, 480);
    // A height of 480 (ratio 0.71) and a width of 1100 (1.0) average about 0.853, which snaps to
    // 0.75. The height becomes 510 and the bottom stays at 880.
    constrainer.checkBounds (bounds, previous, screen, true, false, false, false);
    EXPECT_EQ (bounds.getBottom(), previous.getBottom());
    EXPECT_EQ (bounds.getHeight(), 510);

    // Far beyond the limits: the largest and smallest steps.
    bounds = juce::Rectangle<int> (0, 0, 3000, 2000);
    // 3000 x 2000 gives ratios of about 2.7 and 2.9, which snap to the top step. 100 x 60 snaps to
    // the bottom step.
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 1650, 1020));
    bounds = juce::Rectangle<int> (0, 0, 100, 60);
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 825, 510));
}

TEST_F (EditorTest, AnInBetweenSizeFromTheHostSettlesOnAStep)
{
    storeScale (1.25);
    open();

    // 1200 x 700 gives ratios of 1.09 and 1.03, averaging about 1.06, which snaps to 1.0. The
    // scale, the stored value and the toggled button change at once, while the window still has
    // the host's size.
    editor->setSize (1200, 700);
    EXPECT_EQ (editor->getScale(), 1.0f);
    EXPECT_EQ (storedScale(), "1.0");
    EXPECT_TRUE (editor->settingsPanel.scaleButtons[1].getToggleState());

    // The resize to the step's exact size comes through the message loop, so the size is checked
    // only after running it.
    runMessages();
    EXPECT_EQ (size(), juce::Rectangle<int> (1100, 680));

    // An editor closed before the correction arrives takes no harm.
    editor->setSize (1500, 940);
    // Destroying the editor while its correction is still pending; the loop that runs afterwards
    // must deliver nothing to it.
    editor.reset();
    runMessages();
}

TEST_F (EditorTest, OpensOnTheNumberOfTheCurrentFactoryPreset)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
    // "murk" is factory preset 5 of 64 as the header shows it. A user-file preset or an unknown
    // factory file falls back to number 1.
    EXPECT_EQ (open().getPresetNumber(), 5);
    EXPECT_EQ (editor->header.presetNav.getNumberText(), "PRESET 05 / 64");

    editor.reset();
    processor.setPresetInfo ("murk", "user:/tmp/murk.xml");
    EXPECT_EQ (open().getPresetNumber(), 1);

    editor.reset();
    processor.setPresetInfo ("gone", "factory:no_such_preset.xml");
    EXPECT_EQ (open().getPresetNumber(), 1);
}

TEST_F (EditorTest, TheTimerFeedsTheFooterAndTheMark)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
    open();
    processor.setRateAndBufferSizeDetails (96000.0, 256);
    // The status line shows the rate in kHz and the CPU load with one decimal, so 96000 becomes
    // "96 kHz" and 3.25 becomes "3.2".
    processor.cpuLoadPercent = 3.25f;

    // timerCallback is called directly, so the test does not wait for a real timer.
    editor->timerCallback();
    EXPECT_EQ (editor->footer.getStatusText(), juce::String::fromUTF8 ("RATE 96 kHz \xc2\xb7 VOICES 1 \xc2\xb7 CPU 3.2 %"));
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk");

    // A parameter moved away from the loaded preset marks the name with " *". Setting the preset
    // info again clears the mark on the next tick.
    vantles::test::setPlain (processor, "filterCutoff", 500.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk *");

    processor.setPresetInfo ("murk", "factory:murk.xml");
    editor->timerCallback();
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk");
}

TEST_F (EditorTest, TheGrainTileIsTheSameEveryTime)
{
    // The tile is a 96 x 96 ARGB image, and two builds must match byte for byte.
    const auto tile = Editor::makeGrainImage();
    ASSERT_EQ (tile.getWidth(), 96);
    ASSERT_EQ (tile.getHeight(), 96);
    ASSERT_EQ (tile.getFormat(), juce::Image::ARGB);

    const juce::Image::BitmapData pixels (tile, juce::Image::BitmapData::readOnly);
    // Reads a pixel in the image's own premultiplied ARGB layout, as it is stored.
    const auto bytes = [&] (int x, int y) { return *reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y)); };

    EXPECT_EQ (bytes (0, 0).getAlpha(), 9);
    EXPECT_EQ (bytes (0, 0).getRed(), 0);
    EXPECT_EQ (bytes (1, 0).getAlpha(), 0);
    EXPECT_EQ (bytes (1, 0).getGreen(), 0);
    EXPECT_EQ (bytes (2, 0).getAlpha(), 3);
    EXPECT_EQ (bytes (2, 0).getBlue(), 0);

    const auto again = Editor::makeGrainImage();
    const juce::Image::BitmapData againPixels (again, juce::Image::BitmapData::readOnly);

    for (auto y = 0; y < 96; ++y)
        ASSERT_EQ (std::memcmp (pixels.getLinePointer (y), againPixels.getLinePointer (y), 96 * 4), 0) << y;
}

TEST_F (EditorTest, TheGrainLiesOverTheWholeEditorInItsOwnPixels)
{
    for (const auto scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        // Scales 1.0 and 1.5 check that the tile keeps 96 editor pixels, whatever the scale of the
        // children.
        storeScale (scale);
        open();

        const auto grey = juce::Colour (0xff808080);
        // A cleared image of the editor's size, filled grey, so only what paintOverChildren adds
        // changes pixels.
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (image);
            g.fillAll (grey);
            editor->paintOverChildren (g);
        }

        // The tile's first speck (g 0, a 9) darkens, its second (a 0) leaves the colour; the tiles repeat every 96
        // pixels of the editor, whatever the scale, up to the far corner.
        const auto lastTileX = (editor->getWidth() - 1) / 96 * 96;
        const auto lastTileY = (editor->getHeight() - 1) / 96 * 96;

        for (const auto& origin : { juce::Point<int> (0, 0), juce::Point<int> (96, 0), juce::Point<int> (lastTileX, lastTileY) })
        {
            SCOPED_TRACE (origin.toString());
            // Grey 128 under black at alpha 9 of 255 gives about 128 * 246 / 255 = 123.
            EXPECT_EQ (image.getPixelAt (origin.x, origin.y).getRed(), 123);
            EXPECT_EQ (image.getPixelAt (origin.x + 1, origin.y), grey);
        }

        editor.reset();
    }
}

TEST_F (EditorTest, TheGrainIsTheTiledFillOfItsTile)
{
    storeScale (1.25);
    open();

    // Whatever part of the editor a repaint reaches, the grain there is what a tiled fill from the origin gives.
    for (const auto& clip : { juce::Rectangle<int> (0, 0, 1375, 850), juce::Rectangle<int> (37, 53, 500, 301),
                              juce::Rectangle<int> (1300, 800, 200, 200) })
    {
        SCOPED_TRACE (clip.toString());
        juce::Image expected (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        auto drawn = expected.createCopy();

        for (auto* image : { &expected, &drawn })
        {
            juce::Graphics g (*image);
            // A gradient under both images gives every pixel a different colour, so a shifted or
            // scaled tile would change the result.
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::tan,
                                                     1375.0f, 850.0f, false));
            g.fillAll();
            // The same clip on both images stands for a partial repaint. The third clip runs past
            // the editor's 1375 x 850 edge.
            g.reduceClipRegion (clip);

            if (image == &expected)
            {
                // The reference image: the tile, unscaled, filled from the editor's origin across
                // the whole editor.
                g.setTiledImageFill (Editor::makeGrainImage(), 0, 0, 1.0f);
                g.fillRect (0, 0, editor->getWidth(), editor->getHeight());
            }
            else
            {
                editor->paintOverChildren (g);
            }
        }

        const juce::Image::BitmapData a (expected, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (drawn, juce::Image::BitmapData::readOnly);

        for (auto y = 0; y < expected.getHeight(); ++y)
            ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) expected.getWidth() * 4), 0) << y;
    }
}

TEST_F (EditorTest, EachEditorsKnobsRevealItsOwnMatrix)
{
    VantlesAudioProcessor secondProcessor;
    open();
    auto second = std::make_unique<Editor> (secondProcessor);
    // Picks the reveal item from the osc 1 level knob's menu, as the user would from the context
    // menu.
    const auto reveal = [] (Editor& e)
    { e.canvasView->osc1Card->levelKnob->handleMenuResult (widgets::KnobWidget::revealItem); };

    reveal (*editor);
    EXPECT_EQ (editor->getActiveView(), matrixViewId);
    // Revealing in one editor must leave the other editor's view untouched.
    EXPECT_EQ (second->getActiveView(), canvasViewId);

    editor->setActiveView (canvasViewId);
    reveal (*second);
    EXPECT_EQ (second->getActiveView(), matrixViewId);
    EXPECT_EQ (editor->getActiveView(), canvasViewId);

    second.reset();
    reveal (*editor);
    // Once the second editor is gone, the first editor's reveal must still reach its own matrix.
    EXPECT_EQ (editor->getActiveView(), matrixViewId) << "closing the other editor leaves this one its reveal";
}

namespace
{
using vantles::test::mouseAt;
using widgets::KnobWidget;

const auto leftButton = juce::ModifierKeys::leftButtonModifier;

/** An open editor on a processor of its own, heard by a host that records gestures. */
struct Scene
{
    Scene()
    {
        // Flushes any parameter changes queued while the scene was built and clears the recorder,
        // so each action starts with nothing recorded.
        ParameterWatch::deliverPendingChanges();
        recorder.clear();
    }

    views::SingleCanvasView& canvas() { return *editor.canvasView; }
    juce::AudioProcessorValueTreeState& state() { return processor.apvts; }

    /** What the host does on its own (automation, a program change): no gesture wraps it, and the editor hears of
        it before the user's next move. */
    void asHost (const std::function<void()>& change)
    {
        // Paused so that these writes, which have no gesture around them, are not counted against
        // the action.
        recorder.setPaused (true);
        change();
        ParameterWatch::deliverPendingChanges();
        recorder.setPaused (false);
    }

    // Declared in this order: the home exists before the processor, and the editor and recorder
    // are built on a finished processor. Destruction runs in reverse.
    vantles::test::TemporaryHome home;
    VantlesAudioProcessor processor;
    Editor editor { processor };
    vantles::test::GestureRecorder recorder { processor };
};

void press (juce::Component& c, juce::Point<float> at, int clicks = 1)
{
    // A left-button press at a point in the component's own coordinates; clicks gives the click
    // count to report.
    c.mouseDown (mouseAt (c, at, leftButton, clicks));
}

void moveTo (juce::Component& c, juce::Point<float> pressedAt, juce::Point<float> to)
{
    // The press point goes into the event, so the component sees the drag measured from where it
    // was pressed.
    c.mouseDrag (mouseAt (c, to, leftButton, 1, pressedAt));
}

void release (juce::Component& c, juce::Point<float> pressedAt, juce::Point<float> at, int clicks = 1)
{
    c.mouseUp (mouseAt (c, at, leftButton, clicks, pressedAt));
}

/** A press, a move halfway, a move by the whole offset and the release there. */
void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> by)
{
    press (c, from);
    // The halfway move gives the component a drag event between the press and the final position.
    moveTo (c, from, from + by / 2.0f);
    moveTo (c, from, from + by);
    release (c, from, from + by);
}

/** A drag with a notch of the wheel in its middle. */
void dragWithWheel (juce::Component& c, juce::Point<float> from, juce::Point<float> by)
{
    press (c, from);
    moveTo (c, from, from + by / 2.0f);
    // The notch arrives with the left button still held, between the two moves of the drag.
    c.mouseWheelMove (mouseAt (c, from + by / 2.0f, leftButton), vantles::test::wheel (0.5f));
    moveTo (c, from, from + by);
    release (c, from, from + by);
}

void turnWheel (juce::Component& c, juce::Point<float> at)
{
    // Empty modifiers: a wheel turn with no button held.
    c.mouseWheelMove (mouseAt (c, at, {}), vantles::test::wheel (0.5f));
}

/** A double-click as the mouse delivers it: a click, a second click counted as two, then the double-click. */
void doubleClick (juce::Component& c, juce::Point<float> at)
{
    press (c, at);
    c.mouseUp (mouseAt (c, at, leftButton));
    press (c, at, 2);
    c.mouseUp (mouseAt (c, at, leftButton, 2));
    // The double-click event comes after the second release, as the mouse delivers it.
    c.mouseDoubleClick (mouseAt (c, at, leftButton, 2));
}

/** Types the text into the control's open inline field and presses Return. */
void typeAndReturn (juce::Component& c, const juce::String& text)
{
    // Searches only the direct children and takes the first TextEditor. Return is simulated by
    // calling the field's onReturnKey handler.
    for (auto* child : c.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
        {
            field->setText (text);
            field->onReturnKey();
            return;
        }
    }

    ADD_FAILURE() << "no inline field is open";
}

juce::Point<float> middleOf (const juce::Component& c)
{
    return c.getLocalBounds().toFloat().getCentre();
}

/** The centre of a knob's dial, which sits at the top of the knob. */
juce::Point<float> dialCentre (const KnobWidget& knob)
{
    // The dial is a square with the smaller side, so its centre is half the width across and half
    // that side down.
    return { (float) knob.getWidth() / 2.0f, (float) juce::jmin (knob.getWidth(), knob.getHeight()) / 2.0f };
}

/** A point on the modulation ring of a knob of size kind 0 (dial 52, ring 50). */
juce::Point<float> onRingOfSmallKnob (const KnobWidget& knob)
{
    // The side is capped at 52, and the ring radius of 25 scales with it. A 52 side gives a point
    // 25 px right of the centre; a 40 side gives about 19.2.
    const auto side = (float) juce::jmin (knob.getWidth(), knob.getHeight(), 52);
    return dialCentre (knob) + juce::Point<float> (side / 52.0f * 25.0f, 0.0f);
}

void routeLfoToOsc1Dcw (Scene& s)
{
    // Done as the host, so the routing's own parameter writes are not counted as the action's
    // gestures.
    s.asHost ([&s] { matrix::assignSource (s.state(), 5, 4); });
}

// Walks depth-first, parent before children. This gives the same order on two editors built the
// same way, which the arrow-key test relies on.
template <typename Control> void collect (juce::Component& root, std::vector<Control*>& found)
{
    if (auto* control = dynamic_cast<Control*> (&root))
        found.push_back (control);

    for (auto* child : root.getChildren())
        collect (*child, found);
}

/** One user action on the open editor, and the most gestures one parameter may see in it: one per press, click or
    key. */
struct Action
{
    juce::String name;
    std::function<void (Scene&)> perform;
    // One gesture per parameter unless the action has more presses, clicks or keys.
    int maxGestures = 1;
};

/** Performs the action on a fresh editor and checks what the host recorded. */
void expectSoundGestures (const Action& action)
{
    SCOPED_TRACE (action.name);
    Scene scene;
    action.perform (scene);
    // Flushes changes still queued from the action before the recorder is read.
    ParameterWatch::deliverPendingChanges();

    // At least one change must be recorded, so an action that silently does nothing fails.
    EXPECT_GT (scene.recorder.numChanges(), 0) << "the action changes a parameter";
    // The recorder lists each fault as a string; joined, they must be empty.
    EXPECT_EQ (scene.recorder.faults (action.maxGestures).joinIntoString ("; "), juce::String());
}
} // namespace

TEST (EditorGestures, EveryControlWritesInsideOneGesturePerPressClickOrKey)
{
    const Action actions[] = {
        { "a drag on a canvas knob",
          [] (Scene& s)
          {
              auto& knob = *s.canvas().osc1Card->levelKnob;
              drag (knob, dialCentre (knob), { 0.0f, -30.0f });
          } },
        { "a double-click on a canvas knob",
          [] (Scene& s)
          {
              // The host first moves the level off its starting value, so the double-click has a
              // change to make. Up to 3 gestures are allowed: two presses and the double-click.
              s.asHost ([&s] { vantles::test::setPlain (s.processor, "osc1Level", -20.0f); });
              auto& knob = *s.canvas().osc1Card->levelKnob;
              doubleClick (knob, dialCentre (knob));
          },
          3 },
        { "the wheel on a header knob",
          [] (Scene& s)
          {
              auto& knob = *s.editor.header.masterKnob;
              turnWheel (knob, dialCentre (knob));
          } },
        { "Reset to default in a knob's menu",
          [] (Scene& s)
          {
              s.asHost ([&s] { vantles::test::setPlain (s.processor, "osc1Level", -20.0f); });
              // Moved off its start as the host, so the reset writes a real change.
              s.canvas().osc1Card->levelKnob->handleMenuResult (KnobWidget::resetItem);
          } },
        { "Modulate from in a knob's menu",
          [] (Scene& s) { s.canvas().osc1Card->dcwKnob->handleMenuResult (KnobWidget::firstModulateFromItem + 4); } },
        { "Remove modulation in a knob's menu",
          [] (Scene& s)
          {
              // The routing must exist before there is modulation to remove.
              routeLfoToOsc1Dcw (s);
              s.canvas().osc1Card->dcwKnob->handleMenuResult (KnobWidget::removeModulationItem);
          } },
        { "a source dropped on a knob",
          [] (Scene& s) { s.canvas().osc2Card->levelKnob->itemDropped (vantles::test::dragOf ("lfo1")); } },
        { "a ring edit",
          [] (Scene& s)
          {
              routeLfoToOsc1Dcw (s);
              auto& knob = *s.canvas().osc1Card->dcwKnob;
              drag (knob, onRingOfSmallKnob (knob), { 0.0f, -20.0f });
          } },
        { "a ring edit whose routing the host clears mid-drag",
          [] (Scene& s)
          {
              routeLfoToOsc1Dcw (s);
              auto& knob = *s.canvas().osc1Card->dcwKnob;
              const auto from = onRingOfSmallKnob (knob);
              press (knob, from);
              moveTo (knob, from, from + juce::Point<float> (0.0f, -10.0f));
              // The routing disappears between two drag moves. The drag then goes on and must
              // still leave the recorder without faults.
              s.asHost ([&s] { vantles::test::setPlain (s.processor, "mod2Source", 0.0f); });
              moveTo (knob, from, from + juce::Point<float> (0.0f, -20.0f));
              release (knob, from, from + juce::Point<float> (0.0f, -20.0f));
          } },
        { "a ring edit whose routing a program change moves to another slot mid-drag",
          [] (Scene& s)
          {
              routeLfoToOsc1Dcw (s);
              auto& knob = *s.canvas().osc1Card->dcwKnob;
              const auto from = onRingOfSmallKnob (knob);
              press (knob, from);
              moveTo (knob, from, from + juce::Point<float> (0.0f, -10.0f));
              // A program change as the host: the routing leaves its slot, and another slot takes
              // the same source and destination mid-drag.
              s.asHost (
                  [&s]
                  {
                      vantles::test::setPlain (s.processor, "mod2Source", 0.0f);
                      vantles::test::setPlain (s.processor, "mod3Dest", 4.0f);
                      vantles::test::setPlain (s.processor, "mod3Source", 5.0f);
                  });
              moveTo (knob, from, from + juce::Point<float> (0.0f, -20.0f));
              release (knob, from, from + juce::Point<float> (0.0f, -20.0f));
          } },
        { "a drag on a value chip",
          [] (Scene& s)
          {
              auto& chip = *s.canvas().osc1Card->levelChip;
              drag (chip, middleOf (chip), { 0.0f, -20.0f });
          } },
        { "the wheel during a drag on a value chip",
          [] (Scene& s)
          {
              auto& chip = *s.canvas().osc1Card->levelChip;
              dragWithWheel (chip, middleOf (chip), { 0.0f, -20.0f });
          } },
        { "the wheel on a value chip",
          [] (Scene& s)
          {
              auto& chip = *s.canvas().filterPanel->cutoffChip;
              turnWheel (chip, middleOf (chip));
          } },
        { "a double-click on a value chip, then a typed value",
          [] (Scene& s)
          {
              auto& chip = *s.canvas().filterPanel->cutoffChip;
              doubleClick (chip, middleOf (chip));
              typeAndReturn (chip, "250");
          },
          3 },
        { "a click on an on/off chip",
          [] (Scene& s)
          {
              auto& chip = *s.canvas().filterPanel->enabledChip;
              press (chip, middleOf (chip));
              release (chip, middleOf (chip), middleOf (chip));
          } },
        { "a double-click on an on/off chip",
          [] (Scene& s)
          { doubleClick (*s.canvas().driveCard->enabledChip, middleOf (*s.canvas().driveCard->enabledChip)); },
          2 },
        { "a source dropped on a value chip",
          [] (Scene& s) { s.canvas().filterPanel->cutoffChip->itemDropped (vantles::test::dragOf ("lfo1")); } },
        { "a drag on the detune bar",
          [] (Scene& s)
          {
              auto& bar = *s.canvas().detuneBar;
              drag (bar, middleOf (bar), { 20.0f, 0.0f });
          } },
        { "the wheel during a drag on the detune bar",
          [] (Scene& s)
          {
              auto& bar = *s.canvas().detuneBar;
              dragWithWheel (bar, middleOf (bar), { 20.0f, 0.0f });
          } },
        { "the wheel on the detune bar",
          [] (Scene& s)
          {
              auto& bar = *s.canvas().detuneBar;
              turnWheel (bar, middleOf (bar));
          } },
        { "a double-click on the detune bar, then a typed value",
          [] (Scene& s)
          {
              auto& bar = *s.canvas().detuneBar;
              doubleClick (bar, middleOf (bar));
              typeAndReturn (bar, "12");
          },
          3 },
        { "a drag along the noise routing bar",
          [] (Scene& s) {
              // Pressed 4 px in from the bar's left edge and dragged along it.
              drag (*s.canvas().noiseStrip->routingBar, { 4.0f, 8.0f }, { 20.0f, 0.0f });
          } },
        { "a click on a wave cell",
          [] (Scene& s) { vantles::test::clickButton (*s.canvas().osc1Card->waveCells[3]); } },
        { "a click on a filter model cell",
          [] (Scene& s) { vantles::test::clickButton (*s.canvas().filterPanel->modelCells[2]); } },
        { "a click on a drive mode cell",
          [] (Scene& s) { vantles::test::clickButton (*s.canvas().driveCard->modeCells[2]); } },
        { "a click on a noise colour cell",
          [] (Scene& s) { vantles::test::clickButton (*s.canvas().noiseStrip->colourCells[1]); } },
        { "an octave step", [] (Scene& s) { vantles::test::clickButton (s.editor.header.octaveUp); } },
        { "a click on the legato tab", [] (Scene& s) { vantles::test::clickButton (s.editor.header.legatoTab); } },
        { "a drag on the drive curve",
          [] (Scene& s)
          {
              auto& curve = *s.canvas().driveCard->thumbnail;
              drag (curve, middleOf (curve), { 0.0f, -20.0f });
          } },
        { "a double-click on the drive curve, then a typed value",
          [] (Scene& s)
          {
              auto& curve = *s.canvas().driveCard->thumbnail;
              doubleClick (curve, middleOf (curve));
              typeAndReturn (curve, "6");
          },
          3 },
        { "a drag on the LFO preview",
          [] (Scene& s)
          {
              auto& preview = *s.canvas().lfoCard->preview;
              drag (preview, middleOf (preview), { 20.0f, -10.0f });
          } },
        { "a drag of the cutoff handle",
          [] (Scene& s)
          {
              auto& strip = *s.canvas().filterPanel->responseStrip;
              // The drag starts on the cutoff handle, at the position the strip reports for it.
              drag (strip, strip.cutoffHandle(), { -30.0f, 5.0f });
          } },
        { "a drag of a filter envelope handle",
          [] (Scene& s)
          {
              // A nonzero envelope amount is written as the host first, so that write is not
              // counted.
              s.asHost ([&s] { vantles::test::setPlain (s.processor, "filterEnvAmount", 12.0f); });
              auto& strip = *s.canvas().filterPanel->responseStrip;
              drag (strip, strip.envelopeHandles()[0], { 0.0f, -10.0f });
          } },
        { "a drag on a matrix row's amount",
          [] (Scene& s)
          {
              // The matrix view is opened first, so the row is shown before it is dragged.
              s.editor.setActiveView (matrixViewId);
              auto& row = s.editor.matrixSlideOut.getRow (0);
              drag (row, row.amountBar.getBounds().toFloat().getCentre(), { 20.0f, 0.0f });
          } },
        { "a source chosen in a matrix row's menu",
          [] (Scene& s) { s.editor.matrixSlideOut.handleSourceMenuResult (1, 6); } },
        { "a destination chosen in a matrix row", [] (Scene& s)
          { s.editor.matrixSlideOut.getRow (0).destinationBox.setSelectedId (2, juce::sendNotificationSync); } },
        { "a click on a matrix row's EXP cell",
          [] (Scene& s) { vantles::test::clickButton (*s.editor.matrixSlideOut.getRow (0).expCell); } },
        { "the clear button of a matrix row",
          [] (Scene& s) { vantles::test::clickButton (s.editor.matrixSlideOut.getRow (0).clearButton); } },
        { "a choice in a source chip's assign menu",
          [] (Scene& s) { s.canvas().lfoCard->sourceChip->handleAssignMenuResult (106); } },
    };

    for (const auto& action : actions)
        expectSoundGestures (action);
}

TEST (EditorGestures, TheArrowKeysOnEveryKnobAreOneGestureEach)
{
    // Counts the knobs on a throwaway scene. Each case then builds its own scene and finds knob k
    // again, relying on collect's fixed depth-first order.
    const auto numKnobs = []
    {
        Scene scene;
        std::vector<KnobWidget*> knobs;
        collect (scene.editor, knobs);
        return knobs.size();
    }();

    ASSERT_GE (numKnobs, 10u) << "the header's, the cards' and the strips' knobs";

    for (size_t k = 0; k < numKnobs; ++k)
    {
        expectSoundGestures ({ "the arrow keys on knob " + juce::String (k),
                               [k] (Scene& s)
                               {
                                   std::vector<KnobWidget*> knobs;
                                   collect (s.editor, knobs);
                                   // Up then down are two key presses, so each knob is allowed two
                                   // gestures.
                                   knobs[k]->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
                                   knobs[k]->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
                               },
                               2 });
    }
}
