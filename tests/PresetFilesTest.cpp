/*
 * Checks where user presets live and how a preset name turns into a file name. The folder is
 * resolved under a TemporaryHome, and sanitising is checked on a table of awkward names and across
 * a change of the process locale.
 */
#include "ui/PresetFiles.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace vantles::ui;

TEST (PresetFiles, UserFolderIsInTheApplicationDataFolderAndNotCreated)
{
    const vantles::test::TemporaryHome home;
    const auto folder = userPresetFolder();

    EXPECT_EQ (folder, home.folder.getChildFile (".config/Vantles/User"));
    // Asking for the folder only computes the path; nothing is created on disk.
    EXPECT_FALSE (folder.exists());
}

TEST (PresetFiles, SanitisedNames)
{
    struct Case { const char* name; const char* file; };
    // Path separators, control characters and reserved punctuation each become one underscore,
    // surrounding whitespace is trimmed, dots stay, and a name that trims to nothing becomes
    // preset.
    const Case cases[] = {
        { "bass: wide/dark", "bass_ wide_dark" },
        { "  lead 2  ", "lead 2" },
        { "a.b", "a.b" },
        { "", "preset" },
        { " \t\n ", "preset" },
        { "under_score-dash", "under_score-dash" },
        { "../../etc/passwd", ".._.._etc_passwd" },
        { "back\\slash", "back_slash" },
        { "inner\ttab", "inner_tab" },
        { "x*?<>|\"", "x______" },
        { "MiXeD Case 42", "MiXeD Case 42" },
        // Letters outside ASCII stay; a symbol does not.
        { "Caf\xc3\xa9 \xd0\x91\xd0\xb0\xd1\x81", "Caf\xc3\xa9 \xd0\x91\xd0\xb0\xd1\x81" },
        { "keys \xf0\x9f\x8e\xb9", "keys _" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::String expected (juce::CharPointer_UTF8 (c.file));
        EXPECT_EQ (sanitisePresetFileName (juce::CharPointer_UTF8 (c.name)), expected);
    }
}

TEST (PresetFiles, SanitisingDoesNotDependOnTheProcessLocale)
{
    // Hosts set their own locale; the file name for one preset name stays the same.
    const juce::String name (juce::CharPointer_UTF8 ("\xc3\x89lan"));
    const auto before = sanitisePresetFileName (name);

    const auto* previous = std::setlocale (LC_CTYPE, nullptr);
    // The string setlocale returns may be overwritten by the next call, so it is copied before
    // switching; a null result falls back to C.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale (LC_CTYPE, "C");
    EXPECT_EQ (sanitisePresetFileName (name), before);
    std::setlocale (LC_CTYPE, saved.c_str());

    // The name must also come out unchanged.
    EXPECT_EQ (before, name);
}
