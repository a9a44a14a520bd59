#include "ui/Editor.h"

#include "TemporaryHome.h"
#include "WidgetTestHelpers.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/EditorScale.h"
#include "ui/SettingsFile.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationSlots.h"

#include <gtest/gtest.h>

using vantles::ui::Editor;
using namespace vantles::ui;

namespace
{
juce::KeyPress commandKey (int code)
{
    return juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0);
}

void runMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
}

class EditorTest : public ::testing::Test
{
protected:
    /** Writes the scale into the settings file, as an earlier session would have left it. */
    static void storeScale (const juce::var& value) { storeSetting (*openSettingsFile(), displayScaleKey, value); }

    static juce::String storedScale() { return openSettingsFile()->getValue (displayScaleKey, "<missing>"); }

    Editor& open()
    {
        editor = std::make_unique<Editor> (processor);
        return *editor;
    }

    juce::Rectangle<int> size() const { return editor->getLocalBounds(); }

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
        openSettingsFile()->getFile().deleteFile();

        if (c.stored != nullptr)
            storeScale (c.stored);

        open();
        EXPECT_EQ (size(), c.size);
        EXPECT_EQ (editor->getScale(), c.scale);

        // Opening writes nothing: an in-between value stays until the scale is next written.
        EXPECT_EQ (storedScale(), c.stored == nullptr ? "<missing>" : c.stored);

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
        EXPECT_DOUBLE_EQ (openSettingsFile()->getDoubleValue (displayScaleKey, 0.0), (double) c.to);
    }
}

TEST_F (EditorTest, EscapeLeavesTheBrowserOnly)
{
    open();

    for (const auto view : { canvasViewId, matrixViewId })
    {
        editor->setActiveView (view);
        EXPECT_FALSE (editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (editor->getActiveView(), view);
    }

    editor->setActiveView (browserViewId);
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
        editor->settingsPanel.setVisible (true);
        editor->setActiveView (c.view);
        EXPECT_EQ (editor->getActiveView(), c.view);
        EXPECT_EQ (editor->canvasView->isVisible(), c.canvas);
        EXPECT_EQ (editor->browseView->isVisible(), c.browser);
        EXPECT_EQ (editor->footer.isVisible(), c.footer);
        EXPECT_EQ (editor->matrixSlideOut.isVisible(), c.matrix);
        EXPECT_TRUE (editor->header.isVisible());
        EXPECT_FALSE (editor->settingsPanel.isVisible());
        EXPECT_EQ (editor->settingsPanel.getBounds(), juce::Rectangle<int> (780, 72, 320, 568));
    }
}

TEST_F (EditorTest, ChildrenLieAtTheirLogicalPlacesUnderOneScaling)
{
    storeScale (1.25);
    open();

    EXPECT_EQ (editor->header.getBounds(), juce::Rectangle<int> (0, 0, 1100, 64));
    EXPECT_EQ (editor->footer.getBounds(), juce::Rectangle<int> (0, 648, 1100, 32));
    EXPECT_EQ (editor->canvasView->getBounds(), juce::Rectangle<int> (0, 72, 1100, 568));
    EXPECT_EQ (editor->browseView->getBounds(), juce::Rectangle<int> (0, 0, 1100, 680));
    EXPECT_EQ (editor->matrixSlideOut.getBounds(), juce::Rectangle<int> (16, 320, 1068, 320));

    // The footer's bottom-right corner lands on the editor's.
    const auto corner = editor->getLocalPoint (&editor->footer, juce::Point<int> (1100, 32));
    EXPECT_EQ (corner, juce::Point<int> (1375, 850));

    // Later children lie above earlier ones.
    auto* content = editor->header.getParentComponent();
    EXPECT_LT (content->getIndexOfChildComponent (editor->canvasView.get()),
               content->getIndexOfChildComponent (&editor->matrixSlideOut));
    EXPECT_LT (content->getIndexOfChildComponent (&editor->matrixSlideOut),
               content->getIndexOfChildComponent (&editor->settingsPanel));
}

TEST_F (EditorTest, CallbacksOfTheChildrenSwitchViewsAndScale)
{
    open();
    juce::Array<juce::File> revealed;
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
    editor->settingsPanel.onClose();
    EXPECT_EQ (editor->getActiveView(), canvasViewId);

    editor->settingsPanel.onScaleChosen (1.5f);
    EXPECT_EQ (size(), juce::Rectangle<int> (1650, 1020));
    EXPECT_TRUE (editor->settingsPanel.scaleButtons[3].getToggleState());
    EXPECT_EQ (storedScale(), "1.5");

    editor->settingsPanel.onRevealUserFolder();
    editor->header.presetNav.onRevealUserFolder();
    ASSERT_EQ (revealed.size(), 2);
    EXPECT_EQ (revealed[0], home.folder.getChildFile (".config/Vantles/User"));
    EXPECT_TRUE (revealed[0].isDirectory());
}

TEST_F (EditorTest, DraggingSnapsToTheStepSizes)
{
    open();
    auto& constrainer = *editor->getConstrainer();
    const juce::Rectangle<int> screen (0, 0, 4000, 3000);
    const juce::Rectangle<int> previous (300, 200, 1100, 680);

    // The corner dragged to about 1200 x 742.
    auto bounds = juce::Rectangle<int> (300, 200, 1200, 742);
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (300, 200, 1100, 680));

    bounds = juce::Rectangle<int> (300, 200, 1330, 830);
    constrainer.checkBounds (bounds, previous, screen, false, false, true, true);
    EXPECT_EQ (bounds, juce::Rectangle<int> (300, 200, 1375, 850));

    // Dragged by the left edge, the right edge stays; by the top edge, the bottom stays.
    bounds = juce::Rectangle<int> (-20, 200, 1420, 680);
    constrainer.checkBounds (bounds, previous, screen, false, true, false, false);
    EXPECT_EQ (bounds.getRight(), previous.getRight());
    EXPECT_EQ (bounds.getWidth(), 1375);

    bounds = juce::Rectangle<int> (300, 400, 1100, 480);
    constrainer.checkBounds (bounds, previous, screen, true, false, false, false);
    EXPECT_EQ (bounds.getBottom(), previous.getBottom());
    EXPECT_EQ (bounds.getHeight(), 510);

    // Far beyond the limits: the largest and smallest steps.
    bounds = juce::Rectangle<int> (0, 0, 3000, 2000);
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

    editor->setSize (1200, 700);
    EXPECT_EQ (editor->getScale(), 1.0f);
    EXPECT_EQ (storedScale(), "1.0");
    EXPECT_TRUE (editor->settingsPanel.scaleButtons[1].getToggleState());

    runMessages();
    EXPECT_EQ (size(), juce::Rectangle<int> (1100, 680));

    // An editor closed before the correction arrives takes no harm.
    editor->setSize (1500, 940);
    editor.reset();
    runMessages();
}

TEST_F (EditorTest, OpensOnTheNumberOfTheCurrentFactoryPreset)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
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
    processor.cpuLoadPercent = 3.25f;

    editor->timerCallback();
    EXPECT_EQ (editor->footer.getStatusText(), juce::String::fromUTF8 ("RATE 96 kHz \xc2\xb7 VOICES 1 \xc2\xb7 CPU 3.2 %"));
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk");

    vantles::test::setPlain (processor, "filterCutoff", 500.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk *");

    processor.setPresetInfo ("murk", "factory:murk.xml");
    editor->timerCallback();
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "murk");
}

TEST_F (EditorTest, TheGrainTileIsTheSameEveryTime)
{
    const auto tile = Editor::makeGrainImage();
    ASSERT_EQ (tile.getWidth(), 96);
    ASSERT_EQ (tile.getHeight(), 96);
    ASSERT_EQ (tile.getFormat(), juce::Image::ARGB);

    const juce::Image::BitmapData pixels (tile, juce::Image::BitmapData::readOnly);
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
        storeScale (scale);
        open();

        const auto grey = juce::Colour (0xff808080);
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
            g.setGradientFill (juce::ColourGradient (juce::Colours::darkslategrey, 0.0f, 0.0f, juce::Colours::tan,
                                                     1375.0f, 850.0f, false));
            g.fillAll();
            g.reduceClipRegion (clip);

            if (image == &expected)
            {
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
    const auto reveal = [] (Editor& e)
    { e.canvasView->osc1Card->levelKnob->handleMenuResult (widgets::KnobWidget::revealItem); };

    reveal (*editor);
    EXPECT_EQ (editor->getActiveView(), matrixViewId);
    EXPECT_EQ (second->getActiveView(), canvasViewId);

    editor->setActiveView (canvasViewId);
    reveal (*second);
    EXPECT_EQ (second->getActiveView(), matrixViewId);
    EXPECT_EQ (editor->getActiveView(), canvasViewId);

    second.reset();
    reveal (*editor);
    EXPECT_EQ (editor->getActiveView(), matrixViewId) << "closing the other editor leaves this one its reveal";
}
