/*
 * Drives the editor's modal dialogs on a real display: naming a preset in "Save preset as…", the
 * replace question, the alert for a file that is not a preset, and the file chooser, plus how keys
 * reach the browser view. Each test finds the dialog in front through the modal component manager.
 * It then acts on it as a user would, by clicking buttons or sending key presses through the peer.
 * It pumps the message loop so asynchronous callbacks run, then checks the files in the user
 * preset folder and the processor's preset name and source. Several tests destroy the editor while
 * a dialog is still open, to check that a late answer changes nothing.
 */
#include "TemporaryHome.h"
#include "WidgetTestHelpers.h"
#include "host/XSession.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/Fonts.h"
#include "ui/PresetFiles.h"
#include "ui/VantlesLookAndFeel.h"

#include <gtest/gtest.h>

using vantles::ui::Editor;

namespace
{
void runMessages()
{
    // Runs the message loop for 100 ms, so modal callbacks and repaints queued by the last action
    // have run before the next check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}

/** The dialog in front, if any. */
template <typename DialogType>
DialogType* frontDialog()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Only the frontmost modal component, at index 0, is looked at. A dialog of another type, or
    // none at all, gives nullptr, so frontDialog<juce::Component>() being nullptr means no modal
    // component is left.
    return modal.getNumModalComponents() > 0 ? dynamic_cast<DialogType*> (modal.getModalComponent (0)) : nullptr;
}

template <typename ChildType>
ChildType* findChild (juce::Component& parent)
{
    // The search is depth first: each child is tested before its own descendants, and those before
    // later siblings, so the first match in that order is returned. It gives nullptr when nothing
    // matches.
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ChildType*> (child))
            return found;

        if (auto* found = findChild<ChildType> (*child))
            return found;
    }

    return nullptr;
}

/** The editor in a window of its own, with the real dialogs; skipped where there is no display. */
class EditorDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test skips before any window is created when DISPLAY is unset.
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        editor = std::make_unique<Editor> (processor);
        // The editor gets a titled window of its own, so the dialogs have a real peer to appear
        // over and keys can be sent through it.
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        // A no-op replaces revealInFileManager, so no test opens anything outside the process. The
        // preset folder is created because the tests write files into it directly.
        editor->revealInFileManager = [] (const juce::File&) {};
        folder().createDirectory();
    }

    void TearDown() override
    {
        // Any dialog left open by a failed assertion is cancelled, and its callback is run while
        // the editor still exists. Only then is the editor destroyed.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        runMessages();
        editor.reset();
    }

    static juce::File folder() { return vantles::ui::userPresetFolder(); }

    /** The three dialogs the editor shows, each with the button that closes it without doing anything. */
    struct DialogCase
    {
        const char* name;
        std::function<void (Editor&)> open;
        const char* closingButton;
    };

    // Each call writes lead.xml and broken.xml again, so the cases see the same files even after
    // earlier cases changed the folder.
    std::vector<DialogCase> dialogCases()
    {
        // Another preset's file under the current name, and a file that is not a preset.
        const auto other = folder().getChildFile ("lead.xml");
        other.replaceWithText ("<PARAMS displayName=\"lead\"/>");
        const auto broken = folder().getChildFile ("broken.xml");
        broken.replaceWithText ("not a preset");

        return {
            { "Save preset", [] (Editor& e) { e.header.presetNav.onSavePresetAs(); }, "Cancel" },
            { "Replace preset?",
              [this] (Editor& e)
              {
                  // The preset is set when the dialog opens, not when the list is built. Saving
                  // under "lead" with a factory source then meets lead.xml, which is not the
                  // current preset's file.
                  processor.setPresetInfo ("lead", "factory:acid.xml");
                  e.header.presetNav.onSavePreset();
              },
              "Cancel" },
            { "Preset not loaded", [broken] (Editor& e) { e.applyUserPresetFile (broken); }, "OK" },
        };
    }

    /** Opens "Save preset as…" and types the name into its dialog. */
    juce::AlertWindow& saveAsTyping (const juce::String& name)
    {
        // This assumes onSavePresetAs puts the AlertWindow in front at once, before any message is
        // pumped. The jassert checks that in debug builds only. The returned reference is valid
        // only until the dialog closes.
        editor->header.presetNav.onSavePresetAs();
        auto* dialog = frontDialog<juce::AlertWindow>();
        jassert (dialog != nullptr);
        dialog->getTextEditor ("name")->setText (name);
        return *dialog;
    }

    // This is declared first, so it is built before and destroyed after the processor and the
    // editor.
    vantles::test::TemporaryHome home;
    VantlesAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};

/** How many of the area's pixels (every second one each way) differ between two grabs of the same place. */
int differingPixels (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> area)
{
    // Only every second pixel each way is sampled, so a W by H area checks ((W+1)/2) * ((H+1)/2)
    // points. A point counts when the summed red, green and blue differences exceed 12. For
    // example, (10,10,10) against (15,15,15) gives 15 and counts, while against (14,14,14) it
    // gives 12 and does not. Alpha is ignored.
    auto differing = 0;

    for (auto y = area.getY(); y < area.getBottom(); y += 2)
    {
        for (auto x = area.getX(); x < area.getRight(); x += 2)
        {
            const auto a = before.getPixelAt (x, y), b = after.getPixelAt (x, y);
            const auto distance = std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                                  + std::abs (a.getBlue() - b.getBlue());

            if (distance > 12)
                ++differing;
        }
    }

    return differing;
}
} // namespace

TEST_F (EditorDialogs, SaveAsAsksForANameAndSavesIt)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
    editor->header.presetNav.onSavePresetAs();

    auto* dialog = frontDialog<juce::AlertWindow>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save preset");
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "murk");
    EXPECT_EQ (dialog->getNumButtons(), 2);
    // The true argument also accepts focus held by a child, such as the name field.
    EXPECT_TRUE (dialog->hasKeyboardFocus (true));

    // The typed name has spaces around it. The expected file "lead 2.xml" and preset name "lead 2"
    // show that they are trimmed before saving.
    dialog->getTextEditor ("name")->setText ("  lead 2 ");
    dialog->triggerButtonClick ("Save");
    runMessages();

    EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
    EXPECT_TRUE (folder().getChildFile ("lead 2.xml").existsAsFile());
    EXPECT_EQ (processor.getPresetName(), "lead 2");
}

TEST_F (EditorDialogs, ReturnSavesAndEscapeOrCancelSaveNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::AlertWindow&)> finish;
        bool saved;
    };

    // Keys go through the dialog's peer, the way the window system delivers them, so the dialog's
    // own key handling decides what Return and Escape do.
    const Case cases[] = {
        { "return", [] (juce::AlertWindow& d) { d.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey)); }, true },
        { "escape", [] (juce::AlertWindow& d) { d.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey)); }, false },
        { "cancel", [] (juce::AlertWindow& d) { d.triggerButtonClick ("Cancel"); }, false },
    };

    // Each case types its own name and checks only <name>.xml, so the cases cannot see one
    // another's results.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.finish (saveAsTyping (c.name));
        runMessages();
        EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
        EXPECT_EQ (folder().getChildFile (juce::String (c.name) + ".xml").existsAsFile(), c.saved);
    }
}

TEST_F (EditorDialogs, ADialogFinishingAfterTheEditorClosedTouchesNothing)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
    auto& dialog = saveAsTyping ("late");
    // The editor is destroyed while its dialog stays modal. The Save click afterwards must neither
    // write late.xml nor change the preset source.
    editor.reset();

    dialog.triggerButtonClick ("Save");
    runMessages();

    EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
    EXPECT_FALSE (folder().getChildFile ("late.xml").exists());
    EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
}

TEST_F (EditorDialogs, AnotherPresetFileIsReplacedOnlyAfterAsking)
{
    const auto other = folder().getChildFile ("lead.xml");
    ASSERT_TRUE (other.replaceWithText ("<PARAMS displayName=\"lead\"/>"));
    processor.setPresetInfo ("lead", "factory:acid.xml");

    // "Save preset" under a name whose file is not the current preset's: asked, and refused.
    editor->header.presetNav.onSavePreset();
    auto* question = frontDialog<juce::AlertWindow>();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->getName(), "Replace preset?");
    question->triggerButtonClick ("Cancel");
    runMessages();
    EXPECT_EQ (other.loadFileAsString(), "<PARAMS displayName=\"lead\"/>");
    EXPECT_EQ (processor.getPresetSource(), "factory:acid.xml");

    // "Save preset as…" with that name: asked, and accepted.
    saveAsTyping ("lead").triggerButtonClick ("Save");
    runMessages();
    question = frontDialog<juce::AlertWindow>();
    ASSERT_NE (question, nullptr);
    question->triggerButtonClick ("Replace");
    runMessages();
    // The placeholder had no child elements. After Replace, the file is parsed again and must hold
    // the saved state's elements.
    EXPECT_EQ (juce::parseXML (other)->getNumChildElements(), 82);
    EXPECT_EQ (processor.getPresetSource(), "user:" + other.getFullPathName());

    // Now it is the current preset's own file: saved again without a question.
    const auto modified = other.getLastModificationTime();
    // File modification times can have one-second resolution, so the test waits more than a second
    // before saving again, letting the later time show.
    juce::Thread::sleep (1100);
    editor->header.presetNav.onSavePreset();
    // No dialog appears: saving over the current preset's own file happens at once.
    EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
    EXPECT_GT (other.getLastModificationTime(), modified);
}

TEST_F (EditorDialogs, AQuestionAnsweredAfterTheEditorClosedTouchesNothing)
{
    const auto other = folder().getChildFile ("lead.xml");
    ASSERT_TRUE (other.replaceWithText ("keep me"));
    processor.setPresetInfo ("lead", "factory:acid.xml");

    editor->header.presetNav.onSavePreset();
    auto* question = frontDialog<juce::AlertWindow>();
    ASSERT_NE (question, nullptr);
    // The editor is gone between the question and the answer. Replace must then leave both the
    // file's text and the source unchanged.
    editor.reset();
    question->triggerButtonClick ("Replace");
    runMessages();

    EXPECT_EQ (other.loadFileAsString(), "keep me");
    EXPECT_EQ (processor.getPresetSource(), "factory:acid.xml");
}

TEST_F (EditorDialogs, ProblemsAreShownInAnAlert)
{
    const auto broken = folder().getChildFile ("broken.xml");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));

    // Messages are pumped before looking for the alert, so one posted later through the message
    // queue is found too.
    editor->applyUserPresetFile (broken);
    runMessages();

    auto* alert = frontDialog<juce::AlertWindow>();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Preset not loaded");
    alert->triggerButtonClick ("OK");
    runMessages();
    EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
}

TEST_F (EditorDialogs, TheFileChooserAppliesTheChosenFileOnlyWhileTheEditorIsOpen)
{
    // The test runs only where JUCE uses its own FileChooserDialogBox, which the test can drive. A
    // native dialog could not be driven.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a native file dialog would open";

    // This is the processor's own state with the cutoff set to 321 and a display name. Loading it
    // therefore shows in both the preset name and the parameter value.
    auto document = processor.createStateXml();
    document->getChildByAttribute ("id", "filterCutoff")->setAttribute ("value", 321.0);
    document->setAttribute ("displayName", "chosen");
    ASSERT_TRUE (folder().getChildFile ("chosen.xml").replaceWithText (document->toString()));

    // A file name is typed into the chooser's browser. exitModalState (1) on the dialog then
    // stands for confirming that choice.
    const auto choose = [] (const juce::String& fileName)
    {
        auto* dialog = frontDialog<juce::FileChooserDialogBox>();
        jassert (dialog != nullptr);
        findChild<juce::FileBrowserComponent> (*dialog)->setFileName (fileName);
        return dialog;
    };

    // Closed before the user chose: nothing happens.
    editor->header.presetNav.onLoadPresetFromFile();
    auto* dialog = choose ("chosen.xml");
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Load Vantles preset");
    // Moving the editor out leaves the fixture's pointer empty, so TearDown's reset does nothing.
    // The editor is destroyed while the chooser is still modal.
    auto late = std::move (editor);
    late.reset();
    dialog->exitModalState (1);
    runMessages();
    EXPECT_EQ (processor.getPresetName(), "");
    EXPECT_NE (vantles::test::plain (processor, "filterCutoff"), 321.0f);

    // Open: the chosen file is the preset now.
    editor = std::make_unique<Editor> (processor);
    editor->header.presetNav.onLoadPresetFromFile();
    choose ("chosen.xml")->exitModalState (1);
    runMessages();
    EXPECT_EQ (processor.getPresetName(), "chosen");
    EXPECT_NEAR (vantles::test::plain (processor, "filterCutoff"), 321.0f, 0.01f);
    EXPECT_EQ (editor->header.presetNav.getPresetName(), "chosen");
}

TEST_F (EditorDialogs, TheBrowserTakesTheKeysAndShortcutsReachTheEditor)
{
    // onBrowse must move keyboard focus into the browser view or one of its children.
    editor->header.onBrowse();
    EXPECT_TRUE (editor->browseView->hasKeyboardFocus (true));

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // Keys the browser does not use travel up to the editor.
    peer->handleKeyPress (juce::KeyPress ('=', juce::ModifierKeys::commandModifier, 0));
    // Command with = zooms one step, to 1.25, and the editor's width becomes 1375.
    EXPECT_EQ (editor->getScale(), 1.25f);
    EXPECT_EQ (editor->getWidth(), 1375);

    // Escape leaves the browser and makes the canvas the active view again.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (editor->getActiveView(), vantles::ui::canvasViewId);
}

TEST_F (EditorDialogs, DialogsUseTheEditorsLook)
{
    // This is the font expected for the name field. The title is compared against the font made
    // from spec (1).
    const auto messageFont = vantles::ui::fonts::makeFont (vantles::ui::fonts::spec (3));

    for (const auto& c : dialogCases())
    {
        SCOPED_TRACE (c.name);
        c.open (*editor);
        runMessages();
        auto* dialog = frontDialog<juce::AlertWindow>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), c.name);
        auto& look = dialog->getLookAndFeel();
        EXPECT_NE (dynamic_cast<vantles::ui::VantlesLookAndFeel*> (&look), nullptr);
        const auto titleFont = look.getAlertWindowTitleFont();
        EXPECT_TRUE (titleFont == vantles::ui::fonts::makeFont (vantles::ui::fonts::spec (1))) << titleFont.toString();

        // Built in that look from the start: the name field took its font when it was added.
        if (auto* field = dialog->getTextEditor ("name"))
        {
            EXPECT_TRUE (field->getFont() == messageFont) << field->getFont().toString();
        }

        dialog->triggerButtonClick (c.closingButton);
        runMessages();
        EXPECT_EQ (frontDialog<juce::Component>(), nullptr);
    }
}

TEST_F (EditorDialogs, TheWindowUnderAClosedDialogIsRepainted)
{
    // XSession moves the pointer and grabs what is actually on the screen, so the test sees the
    // window system's picture and not a JUCE snapshot.
    vantles::test::XSession screen;
    ASSERT_TRUE (screen.isOpen());

    // The editor in a window of its own, as the standalone program shows it; the pointer out of the way.
    editor->removeFromDesktop();
    juce::DocumentWindow window ("Vantles", juce::Colours::black, juce::DocumentWindow::allButtons);
    // The window does not own the editor, so the fixture still destroys it. clearContentComponent
    // at the end detaches it before the window goes.
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);
    screen.moveTo ({ 1, 1 });
    // 800 ms lets the new window be mapped and fully painted before the first grab.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (800);

    for (const auto& c : dialogCases())
    {
        SCOPED_TRACE (c.name);
        const auto editorArea = editor->getScreenBounds();
        // The reference picture is taken again for each case, after the previous dialog's area has
        // been repainted.
        const auto before = screen.grab (editorArea);

        c.open (*editor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500); // shown and painted
        auto* dialog = frontDialog<juce::AlertWindow>();
        ASSERT_NE (dialog, nullptr);
        // This is the part of the dialog over the editor. Subtracting the editor's screen position
        // moves it into the grabbed image's own coordinates.
        const auto covered = dialog->getScreenBounds().getIntersection (editorArea) - editorArea.getPosition();
        ASSERT_FALSE (covered.isEmpty());
        // This first proves the dialog really changed the pixels, so the later match after closing
        // cannot pass while nothing was ever drawn.
        ASSERT_GT (differingPixels (before, screen.grab (editorArea), covered), 0) << "the dialog is on the screen";

        dialog->triggerButtonClick (c.closingButton);

        // A partial repaint may shade a few edge pixels differently from the whole window's first paint.
        const auto samples = ((covered.getWidth() + 1) / 2) * ((covered.getHeight() + 1) / 2);
        // For example, a 400 by 151 area gives 200 * 76 = 15200 samples, of which 152 may still
        // differ.
        const auto tolerated = samples / 100;
        // Starting at samples makes the loop run at least once.
        auto differing = samples;

        // The loop polls at most 20 times, each after about 100 ms of messages, and stops as soon
        // as few enough pixels differ.
        for (auto waited = 0; waited < 2000 && differing > tolerated; waited += 100)
        {
            runMessages();
            differing = differingPixels (before, screen.grab (editorArea), covered);
        }

        EXPECT_LE (differing, tolerated) << "of " << samples << " pixels still differ: the dialog's picture stayed";
    }

    // The editor is detached so that the window's destruction leaves it to the fixture.
    window.clearContentComponent();
}
