/*
 * Tests the preset strip's inline rename editor with real keyboard focus: opening it with a press
 * on the name, committing with Return or by losing focus, and cancelling with Escape. Each test
 * opens the editor through openAndType, acts on it and pumps messages. It then reads the names
 * that onRename recorded, so a doubled or missing commit shows directly.
 */
#include "WidgetTestHelpers.h"
#include "ui/widgets/PresetNavStrip.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using vantles::ui::widgets::PresetNavStrip;

namespace
{
/** A strip in a window of its own, with real keyboard focus; skipped where there is no display. */
class PresetNavStripFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        // JUCE unloads libX11 when it shuts down, after which the leak checker can no longer see what the library
        // still holds for its display connection. Keeping the library loaded keeps those blocks reachable.
        ASSERT_NE (dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE), nullptr);

        window.setSize (500, 60);
        window.addAndMakeVisible (strip);
        window.addAndMakeVisible (elsewhere);
        strip.setTopLeftPosition (0, 0);
        elsewhere.setBounds (420, 10, 60, 30);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (strip.isShowing());

        strip.setPresetName ("murk", false);
        // Each commit appends to renames, so a list of exactly one name proves that Return
        // followed by a focus loss committed only once.
        strip.onRename = [this] (juce::String name) { renames.add (name); };
    }

    void TearDown() override
    {
        // The window is taken off the desktop only when SetUp got that far, since a skipped test
        // never added it.
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    juce::TextEditor* renameEditor()
    {
        // Only direct children of the strip are searched. nullptr means no rename is open.
        for (auto* child : strip.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                return editor;

        return nullptr;
    }

    juce::TextEditor& openAndType (const juce::String& text)
    {
        // A press is made at the centre of the name area, which opens the editor at once. Inserted
        // text replaces the highlighted "murk".
        const auto at = strip.getNameBounds().getCentre().toFloat();
        strip.mouseDown (vantles::test::mouseAt (strip, at));
        auto* editor = renameEditor();
        jassert (editor != nullptr);
        if (text.isNotEmpty())
            editor->insertTextAtCaret (text);

        return *editor;
    }

    static void runMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (50); }

    juce::Component window;
    PresetNavStrip strip;
    juce::TextButton elsewhere { "elsewhere" };
    juce::StringArray renames;
};
} // namespace

TEST_F (PresetNavStripFocus, TheOpenEditorTakesTheFocus)
{
    auto& editor = openAndType ({});
    EXPECT_TRUE (editor.hasKeyboardFocus (false));
    EXPECT_EQ (editor.getHighlightedText(), "murk");
}

TEST_F (PresetNavStripFocus, ReturnCommitsOnceThoughTheFocusGoesToo)
{
    auto& editor = openAndType ("Night Drive");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    elsewhere.grabKeyboardFocus(); // a focus loss queued behind the Return
    runMessages();

    EXPECT_EQ (renames, juce::StringArray ("Night Drive"));
    EXPECT_EQ (renameEditor(), nullptr);
    EXPECT_EQ (strip.getPresetName(), "Night Drive");
}

TEST_F (PresetNavStripFocus, ReturnAloneCommitsOnceWhileTheFocusedEditorIsDeleted)
{
    auto& editor = openAndType ("Night Drive");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessages();
    // Two pumps give any deferred deletion, and any second commit it could cause, time to happen.
    runMessages();
    EXPECT_EQ (renames, juce::StringArray ("Night Drive"));
}

TEST_F (PresetNavStripFocus, ClickingElsewhereCommits)
{
    openAndType ("Night Drive");
    elsewhere.grabKeyboardFocus();
    runMessages();
    EXPECT_EQ (renames, juce::StringArray ("Night Drive"));
    EXPECT_EQ (renameEditor(), nullptr);
}

TEST_F (PresetNavStripFocus, EscapeCancelsAndTheFocusLossThatFollowsCommitsNothing)
{
    auto& editor = openAndType ("Night Drive");
    editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    elsewhere.grabKeyboardFocus();
    runMessages();
    EXPECT_TRUE (renames.isEmpty());
    EXPECT_EQ (strip.getPresetName(), "murk");
    EXPECT_EQ (renameEditor(), nullptr);
}
