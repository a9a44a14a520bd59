#include "ui/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantles::ui;

namespace
{
// Points HOME at an empty folder so the settings file lands there.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* current = std::getenv ("HOME"))
            savedHome = current;

        ASSERT_TRUE (home.createDirectory());
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::setenv ("HOME", savedHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File settingsPath() const { return home.getChildFile (".config/Vantles.settings"); }

    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantles-home", {});
    juce::String savedHome;
};
} // namespace

TEST_F (SettingsFile, SharesTheStandaloneWrappersFile)
{
    const auto file = openSettingsFile();
    EXPECT_EQ (file->getFile(), settingsPath());
    EXPECT_DOUBLE_EQ (file->getDoubleValue (displayScaleKey, 1.0), 1.0);
    EXPECT_FALSE (file->getBoolValue (favouriteKey ("murk.xml"), false));
}

TEST_F (SettingsFile, WritersKeepEachOthersKeys)
{
    {
        // The editor and the browser both open the file before either writes.
        const auto editor = openSettingsFile();
        const auto browser = openSettingsFile();

        storeSetting (*editor, displayScaleKey, 1.25);
        storeSetting (*browser, favouriteKey ("murk.xml"), "1");
        storeSetting (*editor, displayScaleKey, 1.5);
        storeSetting (*browser, favouriteKey ("acid.xml"), "1");
        storeSetting (*browser, favouriteKey ("murk.xml"), "0");
    }

    EXPECT_TRUE (settingsPath().loadFileAsString().startsWith ("<?xml"));

    const auto reopened = openSettingsFile();
    EXPECT_DOUBLE_EQ (reopened->getDoubleValue (displayScaleKey, 1.0), 1.5);
    EXPECT_FALSE (reopened->getBoolValue (favouriteKey ("murk.xml"), false));
    EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("acid.xml"), false));
    EXPECT_EQ (reopened->getValue ("fav_murk.xml"), "0");
}

TEST_F (SettingsFile, UnreadableFileReadsAsEmpty)
{
    ASSERT_TRUE (settingsPath().create());
    ASSERT_TRUE (settingsPath().replaceWithText ("not a settings file"));

    const auto file = openSettingsFile();
    EXPECT_DOUBLE_EQ (file->getDoubleValue (displayScaleKey, 1.0), 1.0);

    storeSetting (*file, displayScaleKey, 0.75);
    EXPECT_DOUBLE_EQ (openSettingsFile()->getDoubleValue (displayScaleKey, 1.0), 0.75);
}
