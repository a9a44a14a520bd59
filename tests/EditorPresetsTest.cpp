/*
 * Exercises the editor's preset handling: factory presets chosen by number, the header strip's
 * name and modified mark, renaming, browser choices and auditions, saving user presets and naming
 * their files, and loading user files in several encodings or broken forms. The fixture routes
 * editor.reportProblem into a vector, so each failure is counted and its message checked instead
 * of shown. Members are built in declaration order, so the TemporaryHome exists before the
 * processor and editor and outlives them. Tests call editor.timerCallback() after a parameter
 * change so the header picks up the modified state before the label is read.
 */
#include "ui/Editor.h"

#include "FactoryPresetState.h"
#include "TemporaryHome.h"
#include "WidgetTestHelpers.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/BrowseViewImpl.h"
#include "ui/PresetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using vantles::test::holdsPreset;
using vantles::test::plain;
using vantles::test::setPlain;
using vantles::ui::Editor;

namespace
{
// One report captured from editor.reportProblem.
struct Problem
{
    juce::String title, message;
};

class EditorPresetsTest : public ::testing::Test
{
protected:
    EditorPresetsTest()
    {
        // Collects every reported problem in order instead of showing it, so tests can assert on
        // their number and text.
        editor.reportProblem = [this] (const juce::String& title, const juce::String& message) { problems.push_back ({ title, message }); };
    }

    // The user preset folder as vantles::ui::userPresetFolder() reports it; tests create, fill,
    // delete or block it.
    juce::File folder() const { return vantles::ui::userPresetFolder(); }

    juce::String shownName() const { return editor.header.presetNav.getPresetName(); }
    juce::String shownNumber() const { return editor.header.presetNav.getNumberText(); }

    /** Loads the factory preset and moves one parameter, so the sound is no longer the preset's. */
    void loadAndEdit (int number)
    {
        // The timer tick after the edit lets the editor notice the change, so the label carries
        // its modified mark before the test goes on.
        editor.loadFactoryPreset (number);
        setPlain (processor, "filterCutoff", 123.0f);
        editor.timerCallback();
    }

    // Parses a saved preset from the user folder; juce::parseXML gives null when the file is
    // missing or not XML.
    std::unique_ptr<juce::XmlElement> savedDocument (const juce::String& fileName) const
    {
        return juce::parseXML (folder().getChildFile (fileName));
    }

    // Creates the folder first because it may not exist yet, then writes or overwrites the file
    // with the given text.
    juce::File writeFile (const juce::String& fileName, const juce::String& text) const
    {
        folder().createDirectory();
        const auto file = folder().getChildFile (fileName);
        file.replaceWithText (text);
        return file;
    }

    /** A preset document of the current sound with another cutoff, and a "displayName" when one is given. */
    juce::String presetText (double cutoff, std::optional<juce::String> displayName = {})
    {
        // The document is the processor's full current state, so every parameter is present.
        auto document = processor.createStateXml();
        document->removeAttribute ("displayName"); // what the last preset loaded left in the state
        // Only the cutoff differs from the current sound, so a successful load shows in that one
        // parameter.
        document->getChildByAttribute ("id", "filterCutoff")->setAttribute ("value", cutoff);

        if (displayName.has_value())
            document->setAttribute ("displayName", *displayName);

        return document->toString();
    }

    vantles::test::TemporaryHome home;
    VantlesAudioProcessor processor;
    Editor editor { processor };
    std::vector<Problem> problems;
};
} // namespace

// Requests outside 1..64 clamp to the nearest end instead of wrapping: 0 and −3 load 1, while 65
// and 1000 load 64. Each case starts from an edited preset, so the load must also clear the
// modified flag.
TEST_F (EditorPresetsTest, FactoryNumbersAreClampedNeverWrapped)
{
    struct Case
    {
        int from, requested, loaded;
        const char* xml;
    };

    const Case cases[] = {
        { 1, 0, 1, "init_saw.xml" },  { 5, -3, 1, "init_saw.xml" },   { 1, 5, 5, "murk.xml" },
        { 5, 65, 64, "resonant_wire.xml" }, { 5, 1000, 64, "resonant_wire.xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        loadAndEdit (c.from);
        editor.loadFactoryPreset (c.requested);
        EXPECT_EQ (editor.getPresetNumber(), c.loaded);
        EXPECT_TRUE (holdsPreset (processor, c.xml));
        EXPECT_EQ (processor.getPresetSource(), juce::String ("factory:") + c.xml);
        EXPECT_FALSE (processor.presetDirty.load());
    }
}

TEST_F (EditorPresetsTest, PreviousOnTheFirstAndNextOnTheLastReloadThem)
{
    loadAndEdit (1);
    // Previous on preset 1 stays on 1 and reloads it, discarding the edit that loadAndEdit made.
    editor.header.onPreviousPreset();
    EXPECT_EQ (editor.getPresetNumber(), 1);
    EXPECT_TRUE (holdsPreset (processor, "init_saw.xml"));
    EXPECT_EQ (shownName(), "init");
    EXPECT_EQ (shownNumber(), "PRESET 01 / 64");

    loadAndEdit (64);
    // Next on 64 reloads 64 instead of wrapping to 1.
    editor.header.onNextPreset();
    EXPECT_EQ (editor.getPresetNumber(), 64);
    EXPECT_TRUE (holdsPreset (processor, "resonant_wire.xml"));
    EXPECT_EQ (shownName(), "resonant wire");

    editor.header.onPreviousPreset();
    EXPECT_EQ (editor.getPresetNumber(), 63);
    EXPECT_TRUE (holdsPreset (processor, "cassette.xml"));
}

// The label shows the name and appends " *" while the sound differs from the preset. A factory
// preset's name comes from the catalogue, "murk" for number 5.
TEST_F (EditorPresetsTest, TheLabelShowsTheNameAndTheModifiedMark)
{
    editor.loadFactoryPreset (5);
    EXPECT_EQ (shownName(), "murk");
    EXPECT_EQ (shownNumber(), "PRESET 05 / 64");

    setPlain (processor, "drive", 0.5f);
    editor.timerCallback();
    EXPECT_EQ (shownName(), "murk *");

    // Renamed to nothing, the strip falls back to the catalogue's name of the number, keeping the mark.
    editor.header.presetNav.onRename ("");
    EXPECT_EQ (processor.getPresetName(), "");
    EXPECT_EQ (shownName(), "murk *");

    editor.header.presetNav.onRename ("night bass");
    EXPECT_EQ (processor.getPresetName(), "night bass");
    EXPECT_TRUE (processor.presetDirty.load());
    EXPECT_EQ (shownName(), "night bass *");

    // An empty name with a factory source brings back the catalogue name, here without a mark.
    processor.setPresetInfo ("", "factory:murk.xml");
    editor.refreshPresetLabel();
    EXPECT_EQ (shownName(), "murk");
}

// The mark added for a modified preset is stripped before the rename editor opens, but a " *" that
// belongs to the name stays. A modified "lead *" shows "lead * *" and opens as "lead *". Leaving
// the text unchanged alters neither the name nor the modified flag.
TEST_F (EditorPresetsTest, RenamingKeepsAMarkThatIsPartOfTheName)
{
    struct Case
    {
        const char* name;
        bool modified;
        const char* shown;
        const char* inEditor;
    };

    const Case cases[] = {
        { "lead *", false, "lead *", "lead *" },
        { "lead *", true, "lead * *", "lead *" },
        { "murk", true, "murk *", "murk" },
        { "murk", false, "murk", "murk" },
    };

    auto& strip = editor.header.presetNav;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (c.modified ? ", modified" : ""));
        processor.setPresetInfo (c.name, "user:/presets/x.xml");

        // Raising drive by 1 dB from wherever it stands makes the sound differ from the preset.
        if (c.modified)
            setPlain (processor, "drive", plain (processor, "drive") + 1.0f);

        editor.refreshPresetLabel();
        ASSERT_EQ (shownName(), c.shown);

        // Open the rename editor on the name and leave it unchanged.
        strip.mouseDown (vantles::test::mouseAt (strip, strip.getNameBounds().getCentre().toFloat()));
        juce::TextEditor* renameEditor = nullptr;

        for (auto* child : strip.getChildren())
            if (auto* found = dynamic_cast<juce::TextEditor*> (child))
                renameEditor = found;

        ASSERT_NE (renameEditor, nullptr);
        EXPECT_EQ (renameEditor->getText(), c.inEditor);
        renameEditor->onFocusLost();

        EXPECT_EQ (processor.getPresetName(), c.name);
        EXPECT_EQ (processor.presetDirty.load(), c.modified);
        EXPECT_EQ (shownName(), c.shown);
    }
}

// A browser choice records the preset's name, number and factory source and clears the modified
// flag. It leaves the parameters alone, so the cutoff edited by loadAndEdit is unchanged.
TEST_F (EditorPresetsTest, ABrowserChoiceIsRecordedWithoutApplyingAnything)
{
    loadAndEdit (1);
    const auto cutoff = plain (processor, "filterCutoff");

    editor.browseView->onPresetChosen ("acid.xml");
    EXPECT_EQ (editor.getPresetNumber(), 30);
    EXPECT_EQ (processor.getPresetName(), "acid");
    EXPECT_EQ (processor.getPresetSource(), "factory:acid.xml");
    EXPECT_FALSE (processor.presetDirty.load());
    EXPECT_EQ (plain (processor, "filterCutoff"), cutoff);
    EXPECT_EQ (shownName(), "acid");
    EXPECT_EQ (shownNumber(), "PRESET 30 / 64");

    // A file missing from the catalogue is still recorded as the source, but the number stays 30
    // and the label falls back to the catalogue entry for 30.
    editor.recordBrowserPreset ("unknown.xml");
    EXPECT_EQ (editor.getPresetNumber(), 30);
    EXPECT_EQ (processor.getPresetSource(), "factory:unknown.xml");
    EXPECT_EQ (shownName(), "acid"); // no name: the entry of the number
}

// Runs twice, once with an edit after the save and once straight after it. Either way an audition
// keeps the saved file as the source but marks the preset modified.
TEST_F (EditorPresetsTest, AnAuditionLeavesTheNamedPresetModifiedUntilALoadOrASave)
{
    for (const auto edited : { true, false })
    {
        SCOPED_TRACE (edited ? "edited before the audition" : "saved just before the audition");
        folder().deleteRecursively();
        editor.loadFactoryPreset (1);
        processor.setPresetName ("my bass");
        editor.header.presetNav.onSavePreset();
        const auto file = folder().getChildFile ("my bass.xml");
        ASSERT_TRUE (file.existsAsFile());

        if (edited)
        {
            setPlain (processor, "filterCutoff", 321.0f);
            editor.timerCallback();
            ASSERT_EQ (shownName(), "my bass *");
        }

        // Audition "acid" (the browser's first row) and leave the browser.
        editor.header.onBrowse();
        // The browse view's first child is its implementation, reached here to audition rows
        // directly.
        auto& browser = dynamic_cast<vantles::ui::views::BrowseView::Impl&> (*editor.browseView->getChildComponent (0));
        ASSERT_EQ (browser.list->rows[0]->xml, "acid.xml");
        browser.list->onAudition (0);
        // Escape must be reported as handled and leaves the browser, while the auditioned sound
        // stays.
        EXPECT_TRUE (editor.browseView->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        editor.timerCallback();

        EXPECT_TRUE (holdsPreset (processor, "acid.xml"));
        EXPECT_EQ (processor.getPresetSource(), "user:" + file.getFullPathName());
        EXPECT_TRUE (processor.presetDirty.load()) << "the sound is no longer my bass's";
        EXPECT_EQ (shownName(), "my bass *");

        // A save names the sound again.
        editor.header.presetNav.onSavePreset();
        EXPECT_FALSE (processor.presetDirty.load());
        EXPECT_EQ (shownName(), "my bass");

        // So does a load.
        browser.list->onAudition (1);
        editor.timerCallback();
        EXPECT_EQ (shownName(), "my bass *");
        editor.loadFactoryPreset (5);
        EXPECT_FALSE (processor.presetDirty.load());
        EXPECT_EQ (shownName(), "murk");
    }
}

// ':' and '/' become '_' in the file name while the display name keeps them, so "bass: wide/dark"
// is written to "bass_ wide_dark.xml".
TEST_F (EditorPresetsTest, SavePresetWritesTheCurrentNameAndOverwritesItsOwnFile)
{
    processor.setPresetName ("bass: wide/dark");
    editor.header.presetNav.onSavePreset();

    const auto file = folder().getChildFile ("bass_ wide_dark.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto document = savedDocument ("bass_ wide_dark.xml");
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PARAMS");
    EXPECT_EQ (document->getStringAttribute ("displayName"), "bass: wide/dark");
    // The state holds 82 parameter children, and displayName is written as the root's last
    // attribute.
    EXPECT_EQ (document->getNumChildElements(), 82);
    EXPECT_EQ (document->getAttributeName (document->getNumAttributes() - 1), "displayName");
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS"));
    EXPECT_EQ (processor.getPresetSource(), "user:" + file.getFullPathName());
    EXPECT_EQ (processor.getPresetName(), "bass: wide/dark");
    // Saving leaves the factory number alone; no preset was loaded, so it stays 1.
    EXPECT_EQ (editor.getPresetNumber(), 1);
    EXPECT_EQ (shownNumber(), "PRESET 01 / 64");

    // Saved again after an edit: the same file, replaced without a question.
    setPlain (processor, "filterCutoff", 777.0f);
    editor.timerCallback();
    EXPECT_EQ (shownName(), "bass: wide/dark *");
    editor.header.presetNav.onSavePreset();
    EXPECT_EQ (shownName(), "bass: wide/dark");
    EXPECT_NEAR (savedDocument ("bass_ wide_dark.xml")->getChildByAttribute ("id", "filterCutoff")->getDoubleAttribute ("value"),
                 777.0, 0.01);
    // The second save replaced the same file: the folder still holds one file, it carries the new
    // cutoff, and no problem was reported.
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_TRUE (problems.empty());
}

// An empty name saves as "untitled". A blank name keeps its spaces as display name but is written
// to "preset.xml". A dot stays, and a typed name is trimmed. Slashes become '_', so "pad/../../x"
// is one file in the folder, and a leading '~' becomes '_'.
TEST_F (EditorPresetsTest, FileNamesAndDisplayNamesFromTheSavePaths)
{
    struct Case
    {
        const char* currentName; // for "Save preset"; nullptr: typed into the dialog instead
        const char* typed;
        const char* fileName;
        const char* displayName;
    };

    const Case cases[] = {
        { "", nullptr, "untitled.xml", "untitled" },
        { "   ", nullptr, "preset.xml", "   " },
        { "a.b", nullptr, "a.b.xml", "a.b" },
        { nullptr, "  lead 2 ", "lead 2.xml", "lead 2" },
        { nullptr, "pad/../../x", "pad_.._.._x.xml", "pad/../../x" },
        { nullptr, "~home", "_home.xml", "~home" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        // Each case starts from an empty folder, so the single entry counted afterwards is the
        // file this case wrote.
        folder().deleteRecursively();
        folder().createDirectory();

        if (c.currentName != nullptr)
        {
            processor.setPresetName (c.currentName);
            editor.saveCurrentPreset (false);
        }
        else
        {
            // Result 1 is the dialog's save choice; the typed text goes through the same naming as
            // the other save path.
            editor.handleSaveDialogResult (folder(), 1, c.typed);
        }

        ASSERT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        const auto document = savedDocument (c.fileName);
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getStringAttribute ("displayName"), c.displayName);
        EXPECT_EQ (processor.getPresetName(), c.displayName);
    }
}

// With result 1, a blank or empty name writes nothing, and result 0 writes nothing either; the
// source stays on the factory file throughout.
TEST_F (EditorPresetsTest, TheDialogWritesNothingForBlankNamesOrCancel)
{
    processor.setPresetInfo ("murk", "factory:murk.xml");
    editor.handleSaveDialogResult (folder(), 1, "   ");
    editor.handleSaveDialogResult (folder(), 1, "");
    editor.handleSaveDialogResult (folder(), 0, "lead");
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
}

// A file of the chosen name already exists. Replace result 0 leaves it untouched and the source
// unchanged; result 1 overwrites it with the full state and makes it the source.
TEST_F (EditorPresetsTest, AnotherFilesNameIsReplacedOnlyWhenTheUserSaysSo)
{
    const auto other = writeFile ("lead.xml", "<PARAMS displayName=\"lead\"/>");
    processor.setPresetInfo ("lead", "factory:acid.xml");

    // The question is answered: Cancel keeps the file, Replace writes it.
    editor.handleReplaceResult (folder(), "lead", 0);
    EXPECT_EQ (other.loadFileAsString(), "<PARAMS displayName=\"lead\"/>");
    EXPECT_EQ (processor.getPresetSource(), "factory:acid.xml");

    editor.handleReplaceResult (folder(), "lead", 1);
    EXPECT_EQ (savedDocument ("lead.xml")->getNumChildElements(), 82);
    EXPECT_EQ (processor.getPresetSource(), "user:" + other.getFullPathName());
}

TEST_F (EditorPresetsTest, AFailedWriteIsReportedAndChangesNothing)
{
    editor.loadFactoryPreset (5);
    setPlain (processor, "drive", 0.5f);
    editor.timerCallback();

    // Where the folder should be lies a file, so nothing can be written into it (not even by root).
    folder().getParentDirectory().createDirectory();
    // replaceWithText puts a file at the folder's own path, so the later save cannot create the
    // folder.
    ASSERT_TRUE (folder().replaceWithText ("in the way"));

    editor.header.presetNav.onRename ("locked out");
    editor.header.presetNav.onSavePreset();

    // The failure is reported once and names the file it tried to write. The factory source and
    // modified flag stay, and so does the earlier rename.
    ASSERT_EQ (problems.size(), 1u);
    EXPECT_TRUE (problems[0].message.contains (folder().getChildFile ("locked out.xml").getFullPathName()));
    EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
    EXPECT_TRUE (processor.presetDirty.load());
    EXPECT_EQ (shownName(), "locked out *");
    EXPECT_EQ (folder().loadFileAsString(), "in the way");
}

// A 300-character name makes writeUserPreset return false and report the name; the source and
// label stay those of the factory preset.
TEST_F (EditorPresetsTest, ANameTooLongForTheFileSystemIsReported)
{
    editor.loadFactoryPreset (5);
    const auto name = juce::String::repeatedString ("x", 300);

    EXPECT_FALSE (editor.writeUserPreset (folder(), name));
    ASSERT_EQ (problems.size(), 1u);
    EXPECT_TRUE (problems[0].message.contains (name));
    EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
    EXPECT_EQ (shownName(), "murk");
}

TEST_F (EditorPresetsTest, LoadingAFileNamesThePresetAndKeepsTheNumber)
{
    editor.loadFactoryPreset (5);

    // Without a displayName attribute, the name comes from the file name minus ".xml"; the number
    // shown stays 5.
    const auto unnamed = writeFile ("my bass.xml", presetText (200.0));
    editor.applyUserPresetFile (unnamed);
    EXPECT_NEAR (plain (processor, "filterCutoff"), 200.0f, 0.01f);
    EXPECT_EQ (processor.getPresetName(), "my bass");
    EXPECT_EQ (processor.getPresetSource(), "user:" + unnamed.getFullPathName());
    EXPECT_FALSE (processor.presetDirty.load());
    EXPECT_EQ (shownName(), "my bass");
    EXPECT_EQ (shownNumber(), "PRESET 05 / 64");

    // A displayName attribute takes precedence over the file name.
    const auto named = writeFile ("file.xml", presetText (300.0, "Deep One"));
    editor.applyUserPresetFile (named);
    EXPECT_NEAR (plain (processor, "filterCutoff"), 300.0f, 0.01f);
    EXPECT_EQ (shownName(), "Deep One");

    // An empty displayName still counts as given: the name is empty, and the label falls back to
    // the catalogue entry of number 5.
    const auto emptyName = writeFile ("nameless.xml", presetText (400.0, ""));
    editor.applyUserPresetFile (emptyName);
    EXPECT_EQ (processor.getPresetName(), "");
    EXPECT_EQ (shownName(), "murk");
    EXPECT_TRUE (problems.empty());
}

namespace
{
// The UTF-8 byte-order mark.
const char utf8Mark[] = "\xef\xbb\xbf";

// The text's UTF-8 bytes without a terminating null, led by the three-byte mark when asked.
juce::MemoryBlock utf8Bytes (const juce::String& text, bool withMark)
{
    juce::MemoryBlock bytes;

    if (withMark)
        bytes.append (utf8Mark, 3);

    bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return bytes;
}

/** The text as UTF-16 code units, led by a byte-order mark when asked. */
std::vector<juce::uint16> utf16Units (const juce::String& text, bool withMark)
{
    std::vector<juce::uint16> units;

    if (withMark)
        units.push_back (0xfeff);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();

        // Code points from 0x10000 split into a surrogate pair holding 10 bits each: 0x10000 gives
        // 0xd800 0xdc00, and 0x10ffff gives 0xdbff 0xdfff.
        if (c >= 0x10000)
        {
            units.push_back ((juce::uint16) (0xd800 + ((c - 0x10000) >> 10)));
            units.push_back ((juce::uint16) (0xdc00 + ((c - 0x10000) & 0x3ff)));
        }
        else
        {
            units.push_back ((juce::uint16) c);
        }
    }

    return units;
}

// Two bytes per unit in the chosen order: the mark 0xfeff becomes ff fe little end first and fe ff
// big end first.
juce::MemoryBlock utf16Bytes (const std::vector<juce::uint16>& units, bool bigEndian)
{
    juce::MemoryBlock bytes;

    for (const auto unit : units)
    {
        const char pair[] = { (char) (bigEndian ? unit >> 8 : unit & 0xff),
                              (char) (bigEndian ? unit & 0xff : unit >> 8) };
        bytes.append (pair, 2);
    }

    return bytes;
}
} // namespace

TEST_F (EditorPresetsTest, PresetFilesWithAByteOrderMarkLoad)
{
    const juce::String keyboard (juce::CharPointer_UTF8 ("keys \xf0\x9f\x8e\xb9")); // a surrogate pair in UTF-16
    // The serialized state writes the character as a numeric reference. Swapping that for the
    // character itself puts its raw bytes into every encoded file.
    const auto text =
        presetText (222.0, keyboard).replace ("&#127929;", keyboard.getLastCharacters (1)); // as UTF-8, not a reference
    ASSERT_TRUE (text.contains (keyboard));
    // The declaration is rewritten to name UTF-16 so it agrees with the bytes; the units start
    // with the mark 0xfeff.
    const auto units = utf16Units (text.replace ("encoding=\"UTF-8\"", "encoding=\"UTF-16\""), true);

    // Appending one byte leaves an odd byte count, which cannot be whole UTF-16 units.
    auto oddLength = utf16Bytes (units, false);
    oddLength.append ("\n", 1);
    auto highAlone = units; // the pair's high half followed by a space, not by its low half
    // Finds the first unit equal to the pair's high half, so the unit after it can be overwritten.
    const auto pair = std::find (highAlone.begin(), highAlone.end(), (juce::uint16) 0xd83c);
    ASSERT_NE (pair, highAlone.end());
    *(pair + 1) = ' ';
    auto lowAlone = units;
    // Inserts a lone low half at index 10, with no high half before it.
    lowAlone.insert (lowAlone.begin() + 10, 0xdc00);
    auto highAtTheEnd = units;
    highAtTheEnd.push_back (0xd800);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        bool loads;
    };

    // Only UTF-8, with or without a mark, and marked UTF-16 in either byte order load. Every other
    // case must be reported as not a preset file: unmarked UTF-16, an odd length, a broken pair, a
    // mark alone or a doubled mark.
    const Case cases[] = {
        { "UTF-8", utf8Bytes (text, false), true },
        { "UTF-8 with a byte-order mark", utf8Bytes (text, true), true },
        { "UTF-16, little end first, with a mark", utf16Bytes (units, false), true },
        { "UTF-16, big end first, with a mark", utf16Bytes (units, true), true },
        { "UTF-16 without a mark", utf16Bytes ({ units.begin() + 1, units.end() }, false), false },
        { "UTF-16 of an odd length", oddLength, false },
        { "UTF-16 with a high surrogate alone", utf16Bytes (highAlone, false), false },
        { "UTF-16 with a low surrogate alone", utf16Bytes (lowAlone, true), false },
        { "UTF-16 ending in a high surrogate", utf16Bytes (highAtTheEnd, false), false },
        { "a UTF-8 byte-order mark alone", utf8Bytes ({}, true), false },
        { "a UTF-16 byte-order mark alone", utf16Bytes ({ 0xfeff }, true), false },
        { "two UTF-8 byte-order marks", utf8Bytes (juce::String (juce::CharPointer_UTF8 (utf8Mark)) + text, true),
          false },
    };

    folder().createDirectory();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case starts from factory preset 5 with no recorded problems, so a rejection must
        // leave the factory source in place.
        editor.loadFactoryPreset (5);
        problems.clear();
        const auto file = folder().getChildFile ("windows.xml");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        editor.applyUserPresetFile (file);

        if (c.loads)
        {
            EXPECT_TRUE (problems.empty()) << (problems.empty() ? juce::String() : problems[0].message);
            EXPECT_NEAR (plain (processor, "filterCutoff"), 222.0f, 0.01f);
            EXPECT_EQ (processor.getPresetName(), keyboard);
            EXPECT_EQ (processor.getPresetSource(), "user:" + file.getFullPathName());
        }
        else
        {
            ASSERT_EQ (problems.size(), 1u);
            EXPECT_TRUE (problems[0].message.contains ("not a preset file"));
            EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
        }
    }
}

TEST_F (EditorPresetsTest, AFileThatIsNotAPresetIsReportedAndChangesNothing)
{
    // Bytes JUCE's own parser must never see: it over-reads on a cut UTF-8 sequence, loops for ever on a processing
    // instruction inside an element, takes a cut root tag for an empty document and one of two repeated values.
    const std::string texts[] = {
        "not xml at all",
        "<PARAMS><PARAM id=\"filterCutoff\" value=\"200\"/>",
        "<PARAMS",
        "<a>\xca",
        "<a><?\?>c</a>",
        "<PARAMS><PARAM id=\"filterCutoff\" value=\"200\" value=\"300\"/></PARAMS>",
        " \n",
    };

    editor.loadFactoryPreset (5);
    setPlain (processor, "drive", 0.5f);
    editor.timerCallback();
    folder().createDirectory();

    // Each broken text overwrites the same file and must be reported once with its path. Drive,
    // the modified label and the number must stay as they were.
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        problems.clear();
        const auto file = folder().getChildFile ("broken.xml");
        ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
        editor.applyUserPresetFile (file);

        ASSERT_EQ (problems.size(), 1u);
        EXPECT_TRUE (problems[0].message.contains (file.getFullPathName()));
        EXPECT_TRUE (problems[0].message.contains ("not a preset file"));
        EXPECT_EQ (processor.getPresetSource(), "factory:murk.xml");
        EXPECT_NEAR (plain (processor, "drive"), 0.5f, 1.0e-6f);
        EXPECT_EQ (shownName(), "murk *");
        EXPECT_EQ (editor.getPresetNumber(), 5);
    }

    problems.clear();
    // A file that does not exist gets a different message from one that exists but is malformed.
    editor.applyUserPresetFile (folder().getChildFile ("missing.xml"));
    ASSERT_EQ (problems.size(), 1u);
    EXPECT_TRUE (problems[0].message.contains ("could not be read"));

    // No file chosen: nothing at all.
    problems.clear();
    editor.applyUserPresetFile (juce::File());
    EXPECT_TRUE (problems.empty());
}
