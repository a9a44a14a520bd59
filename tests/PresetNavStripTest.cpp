/*
 * Tests the preset navigation strip: its number line, its layout, its three buttons, the rename
 * editor that a press on the name opens, and the name menu. The strip is 395 × 36, holding prev,
 * the name area, next and browse from left to right. A press inside the name bounds adds a
 * TextEditor child that findRenameEditor locates, and return, escape or focus loss closes it. Some
 * endings are posted, so results are checked after running the message loop. Menu results reach
 * their callbacks through handleMenuResult or through menuResultCallback, which may outlive the
 * strip.
 */
#include "ui/widgets/PresetNavStrip.h"

#include "ClickButton.h"
#include "WidgetTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using vantles::ui::widgets::PresetNavStrip;
namespace palette = vantles::ui::palette;

namespace
{
// The first TextEditor child, present only while renaming; null otherwise.
juce::TextEditor* findRenameEditor (PresetNavStrip& strip)
{
    for (auto* child : strip.getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;

    return nullptr;
}

void runPostedMessages()
{
    // Runs the message loop for 20 ms so posted commit and close messages are handled.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// Sends a synthetic mouse-down at a local position, left button by default.
void press (PresetNavStrip& strip, juce::Point<int> position,
            juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto at = position.toFloat();
    strip.mouseDown (vantles::test::mouseAt (strip, at, mods));
}

// Inside the name bounds (40, 18, 219, 18), below the number line.
const juce::Point<int> onTheName { 120, 27 };

/** A strip that has been fed a name and records every rename it reports. */
struct RenameFixture
{
    RenameFixture()
    {
        // Not modified, so the shown name carries no mark.
        strip.setPresetName ("murk", false);
        strip.onRename = [this] (juce::String name) { renames.add (name); };
    }

    juce::TextEditor& open()
    {
        press (strip, onTheName);
        auto* editor = findRenameEditor (strip);
        jassert (editor != nullptr);
        return *editor;
    }

    PresetNavStrip strip;
    juce::StringArray renames;
};
} // namespace

TEST (PresetNavStrip, NumberLineShowsTwoDigitsOrMore)
{
    PresetNavStrip strip;
    EXPECT_EQ (strip.getNumberText(), "PRESET 01 / 01") << "before the editor feeds it";

    struct Case
    {
        int number, count;
        const char* text;
    };
    // Numbers are padded to two digits and grow past two without truncation; the count follows the
    // same rule.
    const Case cases[] = { { 7, 64, "PRESET 07 / 64" },
                           { 64, 64, "PRESET 64 / 64" },
                           { 100, 120, "PRESET 100 / 120" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        strip.setPresetPosition (c.number, c.count);
        EXPECT_EQ (strip.getPresetNumber(), c.number);
        EXPECT_EQ (strip.getPresetCount(), c.count);
        EXPECT_EQ (strip.getNumberText(), c.text);
    }
}

TEST (PresetNavStrip, Defaults)
{
    PresetNavStrip strip;
    // The size the strip gives itself before any parent resizes it.
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 395, 36));
    EXPECT_EQ (strip.getTooltip(), juce::String (juce::CharPointer_UTF8 (
                                       "Click name to rename \xc2\xb7 right-click for Save / Load / Reveal folder")));
    EXPECT_EQ (strip.prevButton.getName(), "prev");
    EXPECT_EQ (strip.nextButton.getName(), "next");
    EXPECT_EQ (strip.browseButton.getName(), "browse");
    // direction tells the two arrow buttons apart: 0 for previous, 1 for next.
    EXPECT_EQ (strip.prevButton.direction, 0);
    EXPECT_EQ (strip.nextButton.direction, 1);
    EXPECT_TRUE (strip.getPresetName().isEmpty());
}

TEST (PresetNavStrip, Layout)
{
    RenameFixture f;
    // Opened first so the editor's bounds can be compared with the name bounds.
    auto& editor = f.open();

    struct Case
    {
        const char* name;
        juce::Component& child;
        juce::Rectangle<int> bounds;
    };
    // Prev takes 0–32, then an 8-pixel gap and the name from 40 to 259 in the lower half. Next
    // follows directly at 259–291, then another 8-pixel gap and browse at 299–395, inset 4
    // vertically. The fixed parts total 32 + 8 + 32 + 8 + 96 = 176, leaving 219 for the name at
    // 395.
    const Case cases[] = {
        { "previous", f.strip.prevButton, { 0, 0, 32, 36 } },
        { "rename editor", editor, { 40, 18, 219, 18 } },
        { "next", f.strip.nextButton, { 259, 0, 32, 36 } },
        { "browse", f.strip.browseButton, { 299, 4, 96, 28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.child.getBounds(), c.bounds);
    }

    EXPECT_EQ (f.strip.getNameBounds(), juce::Rectangle<int> (40, 18, 219, 18));
}

TEST (PresetNavStrip, NarrowStripClipsItsPartsAtWhatIsLeft)
{
    PresetNavStrip strip;

    // Every width is at most 175, one short of the 176 the fixed parts need, so the name gets no
    // width each time.
    for (const auto width : { 175, 120, 40, 0 })
    {
        SCOPED_TRACE (width);
        strip.setSize (width, 36);

        for (auto* child : strip.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            // Each child must either fit inside the strip or have collapsed to zero width.
            EXPECT_TRUE (strip.getLocalBounds().contains (child->getBounds()) || child->getWidth() == 0);
        }

        EXPECT_EQ (strip.getNameBounds().getWidth(), 0);
    }
}

TEST (PresetNavStrip, ButtonsCallTheirCallbacksWhenSet)
{
    PresetNavStrip strip;

    // Unset callbacks are skipped.
    vantles::test::clickButton (strip.prevButton);
    vantles::test::clickButton (strip.nextButton);
    vantles::test::clickButton (strip.browseButton);

    std::vector<juce::String> calls;
    strip.onPreviousPreset = [&calls] { calls.push_back ("previous"); };
    strip.onNextPreset = [&calls] { calls.push_back ("next"); };
    strip.onBrowse = [&calls] { calls.push_back ("browse"); };

    // Each click calls exactly one callback, in click order, so prev and next cannot be swapped
    // unnoticed.
    vantles::test::clickButton (strip.nextButton);
    vantles::test::clickButton (strip.prevButton);
    vantles::test::clickButton (strip.browseButton);
    EXPECT_EQ (calls, (std::vector<juce::String> { "next", "previous", "browse" }));
}

TEST (PresetNavStrip, OnlyAPressOnTheNameOpensTheEditor)
{
    RenameFixture f;

    // The number line, the arrows' gaps and the area right of the name do nothing.
    for (const auto position : { juce::Point<int> { 120, 8 }, juce::Point<int> { 120, 17 }, juce::Point<int> { 36, 27 },
                                 juce::Point<int> { 259, 27 } })
    {
        // (120, 8) is on the number line, (120, 17) one pixel above the name, (36, 27) in the gap
        // after prev, and (259, 27) in next's first column.
        SCOPED_TRACE (position.toString());
        press (f.strip, position);
        EXPECT_EQ (findRenameEditor (f.strip), nullptr);
    }

    // The two inclusive corners of the name bounds.
    for (const auto position : { juce::Point<int> { 40, 18 }, juce::Point<int> { 258, 35 } })
    {
        SCOPED_TRACE (position.toString());
        press (f.strip, position);
        auto* editor = findRenameEditor (f.strip);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "murk");
        // (0, 4) covers all four characters of murk.
        EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 4)) << "the whole name is selected";
    }

    // Three buttons plus one editor: pressing again does not stack a second editor.
    EXPECT_EQ (f.strip.getNumChildComponents(), 4) << "a second press replaces the open editor";
    // Opening alone reports no rename.
    EXPECT_TRUE (f.renames.isEmpty());
}

TEST (PresetNavStrip, RenameEditorLooksLikeTheName)
{
    RenameFixture f;
    auto& editor = f.open();

    EXPECT_TRUE (editor.isVisible());
    EXPECT_EQ (editor.getName(), juce::String());
    EXPECT_EQ (editor.getPasswordCharacter(), 0);
    EXPECT_EQ (editor.getFont(), vantles::ui::fonts::makeFont (vantles::ui::fonts::spec (3)));
    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), palette::card);
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), palette::textBright);
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), palette::signal);
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), palette::signal);
    EXPECT_EQ (editor.findColour (juce::CaretComponent::caretColourId), palette::signal);
    EXPECT_EQ (editor.getLeftIndent(), 2);
    EXPECT_EQ (editor.getTopIndent(), 0);

    // The name already in the editor is set in that font and colour, not in the look and feel's defaults.
    editor.moveCaretToEnd();
    const auto border = editor.getBorder();
    // With the caret after the text, its x must equal the border, the left indent of 2 and the
    // name's width in font spec 3, within a pixel.
    EXPECT_NEAR (editor.getCaretRectangle().getX(), border.getLeft() + 2 + vantles::ui::fonts::textWidth (3, "murk"),
                 1);

    // Clearing the selection keeps the highlight colour out of the pixel scan.
    editor.setHighlightedRegion ({});
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 4.0f);
    auto inked = 0, bluest = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getRed() >= 0xf0)
            {
                // Pixels with red of at least 0xf0 count as ink; the bluest of them must stay
                // within 4 of textBright's blue.
                ++inked;
                bluest = juce::jmax (bluest, (int) pixel.getBlue());
            }

    EXPECT_GT (inked, 0);
    EXPECT_LE (bluest, palette::textBright.getBlue() + 4) << "not the default white";
}

TEST (PresetNavStrip, RenameCommitCancelAndBlankRules)
{
    enum class Ending
    {
        returnKey,
        escapeKey,
        focusLoss
    };
    struct Case
    {
        const char* name;
        const char* typed;
        Ending ending;
        juce::StringArray renames;
        const char* shown;
    };
    // Return and focus loss commit the trimmed text; escape, blank and empty entries leave the
    // name alone and report nothing; retyping the current name is still reported.
    const Case cases[] = {
        { "return commits the trimmed text", "  Night Drive \t", Ending::returnKey, { "Night Drive" }, "Night Drive" },
        { "focus loss commits like return", "Night Drive", Ending::focusLoss, { "Night Drive" }, "Night Drive" },
        { "escape cancels", "Night Drive", Ending::escapeKey, {}, "murk" },
        { "a blank entry keeps the old name", "   ", Ending::returnKey, {}, "murk" },
        { "an empty entry keeps the old name", "", Ending::focusLoss, {}, "murk" },
        { "the same name is still a rename", "murk", Ending::returnKey, { "murk" }, "murk" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fixture per case, so each starts from murk with no editor open.
        RenameFixture f;
        auto& editor = f.open();
        // true sends the change notification as typing would.
        editor.setText (c.typed, true);

        if (c.ending == Ending::returnKey)
            editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else if (c.ending == Ending::escapeKey)
            editor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            static_cast<juce::Component&> (editor).focusLost (juce::Component::focusChangedByMouseClick);

        // Endings may be posted, so the loop runs before the results are read.
        runPostedMessages();
        EXPECT_EQ (f.renames, c.renames);
        EXPECT_EQ (f.strip.getPresetName(), c.shown);
        EXPECT_EQ (findRenameEditor (f.strip), nullptr) << "the editor is closed";
    }
}

TEST (PresetNavStrip, ReturnAndFocusLossTogetherCommitOnce)
{
    {
        SCOPED_TRACE ("both messages queued before either runs");
        RenameFixture f;
        auto& editor = f.open();
        editor.setText ("Night Drive", true);
        // Return and focus loss are both raised before the loop runs; only one rename may come
        // out.
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        static_cast<juce::Component&> (editor).focusLost (juce::Component::focusChangedByMouseClick);
        runPostedMessages();
        EXPECT_EQ (f.renames, juce::StringArray ("Night Drive"));
    }

    {
        SCOPED_TRACE ("a focus-loss handler that still fires after the commit");
        RenameFixture f;
        auto& editor = f.open();
        editor.setText ("Night Drive", true);
        // Copied before return closes the editor, so the handler can still be called afterwards.
        const auto lateFocusLoss = editor.onFocusLost;
        // Called directly, with the rename checked without running the loop, so this path commits
        // at once.
        editor.onReturnKey();
        lateFocusLoss();
        EXPECT_EQ (f.renames, juce::StringArray ("Night Drive"));
    }

    {
        SCOPED_TRACE ("the owner's reaction to the rename moves the focus");
        RenameFixture f;
        auto& editor = f.open();
        auto focusLoss = editor.onFocusLost;
        // The rename callback itself fires the focus-loss handler, re-entering the commit while it
        // runs; the count must stay at one.
        f.strip.onRename = [&] (juce::String name)
        {
            f.renames.add (name);
            focusLoss();
        };
        editor.setText ("Night Drive", true);
        editor.onReturnKey();
        EXPECT_EQ (f.renames, juce::StringArray ("Night Drive"));
    }
}

TEST (PresetNavStrip, RenameStartsFromTheNameWithoutTheModifiedMark)
{
    struct Case
    {
        const char* name;
        bool modified;
        const char* shown;
    };
    // Modified appends " *" to the shown name, even when the name already contains or ends in *;
    // so "lead *" modified shows two marks.
    const Case cases[] = { { "murk", true, "murk *" },
                           { "murk", false, "murk" },
                           { "a * b", false, "a * b" },
                           { "lead *", false, "lead *" },
                           { "lead *", true, "lead * *" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown);
        RenameFixture f;
        f.strip.setPresetName (c.name, c.modified);
        EXPECT_EQ (f.strip.getPresetName(), c.shown);
        auto& editor = f.open();
        // The editor holds the stored name, not the shown one, and selects all of it.
        EXPECT_EQ (editor.getText(), c.name);
        EXPECT_EQ (editor.getHighlightedText(), c.name);
    }

    // Opening and leaving the name of a modified preset renames it to itself, without the mark.
    RenameFixture f;
    f.strip.setPresetName ("murk", true);
    // Calling the handler directly reports the rename at once, and the shown name loses its mark.
    f.open().onFocusLost();
    EXPECT_EQ (f.renames, juce::StringArray ("murk"));
    EXPECT_EQ (f.strip.getPresetName(), "murk");
}

TEST (PresetNavStrip, RenameWithoutCallbackStillShowsTheNewName)
{
    PresetNavStrip strip;
    strip.setPresetName ("murk", false);
    press (strip, onTheName);
    auto* editor = findRenameEditor (strip);
    ASSERT_NE (editor, nullptr);
    editor->setText ("Night Drive", true);
    editor->onReturnKey();
    // Without onRename the strip still adopts the committed name.
    EXPECT_EQ (strip.getPresetName(), "Night Drive");
}

TEST (PresetNavStrip, NameMenuHasFourItems)
{
    // Static, so the menu is checked without a strip.
    const auto menu = PresetNavStrip::createNameMenu();

    struct Item
    {
        int id;
        juce::String text;
        bool separator;
    };
    std::vector<Item> items;

    // Every item, separators included, is collected in order and must be enabled and unticked.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isSeparator });
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    const std::vector<Item> expected {
        { 1, "Save preset", false },
        { 2, juce::CharPointer_UTF8 ("Save preset as\xe2\x80\xa6"), false },
        { 0, {}, true },
        { 3, juce::CharPointer_UTF8 ("Load preset from file\xe2\x80\xa6"), false },
        { 0, {}, true },
        { 4, "Reveal user preset folder", false },
    };

    ASSERT_EQ (items.size(), expected.size());

    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (items[i].separator, expected[i].separator);

        // Separators are compared only as separators; their id and text are not checked.
        if (! expected[i].separator)
        {
            EXPECT_EQ (items[i].id, expected[i].id);
            EXPECT_EQ (items[i].text, expected[i].text);
        }
    }
}

TEST (PresetNavStrip, MenuResultsCallOnlyTheirCallback)
{
    struct Case
    {
        int result;
        const char* called;
    };
    // 0 and 5 lie outside the four item ids; 0 is also what JUCE reports for a dismissed menu.
    const Case cases[] = {
        { PresetNavStrip::savePresetItem, "save" },
        { PresetNavStrip::savePresetAsItem, "save as" },
        { PresetNavStrip::loadPresetFromFileItem, "load" },
        { PresetNavStrip::revealUserFolderItem, "reveal" },
        { 0, nullptr },
        { 5, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        PresetNavStrip strip;
        // No callback is set yet, so this call must do nothing.
        strip.handleMenuResult (c.result); // unset callbacks are skipped

        std::vector<juce::String> calls;
        strip.onSavePreset = [&calls] { calls.push_back ("save"); };
        strip.onSavePresetAs = [&calls] { calls.push_back ("save as"); };
        strip.onLoadPresetFromFile = [&calls] { calls.push_back ("load"); };
        strip.onRevealUserFolder = [&calls] { calls.push_back ("reveal"); };
        // onRename is set too, so a result that fell through to it would show up in calls.
        strip.onRename = [&calls] (juce::String) { calls.push_back ("rename"); };

        strip.menuResultCallback() (c.result);
        EXPECT_EQ (calls, c.called != nullptr ? std::vector<juce::String> { c.called } : std::vector<juce::String> {});
    }
}

TEST (PresetNavStrip, MenuResultAfterTheStripIsGoneDoesNothing)
{
    auto strip = std::make_unique<PresetNavStrip>();
    auto saves = 0;
    strip->onSavePreset = [&saves] { ++saves; };
    // Taken while the strip exists and invoked after it is destroyed; no callback may run.
    const auto callback = strip->menuResultCallback();
    strip.reset();
    callback (PresetNavStrip::savePresetItem);
    EXPECT_EQ (saves, 0);
}

TEST (PresetNavStrip, PaintsTheBrowseOutlineAndHidesTheNameWhileRenaming)
{
    RenameFixture f;
    // Wide letters so the name's ink reaches into the scanned box of x 40–99, y 20–33.
    f.strip.setPresetName ("MMMMMMMM", false);

    const auto snapshot = [&f] { return f.strip.createComponentSnapshot (f.strip.getLocalBounds(), true, 1.0f); };
    const auto nameHasInk = [] (const juce::Image& image)
    {
        for (int y = 20; y < 34; ++y)
            for (int x = 40; x < 100; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    return true;

        return false;
    };

    auto image = snapshot();
    // (347, 4) is the top edge at the middle of browse (299 + 48); it must match the signal colour
    // within 8 per channel.
    const auto outline = image.getPixelAt (347, 4);
    EXPECT_NEAR (outline.getRed(), palette::signal.getRed(), 8);
    EXPECT_NEAR (outline.getGreen(), palette::signal.getGreen(), 8);
    EXPECT_NEAR (outline.getBlue(), palette::signal.getBlue(), 8);
    EXPECT_TRUE (nameHasInk (image));

    // While the editor is open the strip leaves the name to it (the editor is only a child, not in this paint).
    f.open().setVisible (false);
    image = snapshot();
    EXPECT_FALSE (nameHasInk (image));
}
