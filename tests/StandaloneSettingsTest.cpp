#include "ui/StandaloneSettings.h"

#include "TemporaryHome.h"
#include "ui/SettingsFile.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
/** What the settings file holds now, read by a fresh opener. */
juce::String storedValue (const juce::String& key)
{
    return openSettingsFile()->getValue (key, "<missing>");
}

class StandaloneSettingsTest : public ::testing::Test
{
protected:
    vantles::test::TemporaryHome home;
};
} // namespace

TEST_F (StandaloneSettingsTest, StartsWithWhatTheFileHolds)
{
    storeSetting (*openSettingsFile(), "filterState", "abc");
    storeSetting (*openSettingsFile(), "windowX", 40);

    StandaloneSettings settings;
    EXPECT_EQ (settings.getValue ("filterState"), "abc");
    EXPECT_EQ (settings.getIntValue ("windowX"), 40);
}

TEST_F (StandaloneSettingsTest, WritesEachChangeAtOnce)
{
    StandaloneSettings settings;
    settings.setValue ("windowX", 12);
    EXPECT_EQ (storedValue ("windowX"), "12");
    settings.setValue ("windowX", 13);
    EXPECT_EQ (storedValue ("windowX"), "13");
}

TEST_F (StandaloneSettingsTest, NeverWritesBackWhatOthersChangedMeanwhile)
{
    // The program starts with a scale and a favourite in the file; the window's object takes a copy of both.
    storeSetting (*openSettingsFile(), displayScaleKey, 1.0);
    storeSetting (*openSettingsFile(), favouriteKey ("acid.xml"), "0");

    {
        StandaloneSettings wrapper;
        const auto editor = openSettingsFile();
        const auto browser = openSettingsFile();

        // The wrapper writes its own keys before, between and after the editor's and the browser's writes.
        wrapper.setValue ("audioSetup", "<DEVICESETUP/>");
        storeSetting (*editor, displayScaleKey, 1.25);
        wrapper.setValue ("windowX", 100);
        storeSetting (*browser, favouriteKey ("acid.xml"), "1");
        storeSetting (*browser, favouriteKey ("murk.xml"), "1");
        wrapper.setValue ("filterState", "state");
        wrapper.setValue ("windowY", 200);
    } // the program quits: every object goes

    EXPECT_EQ (storedValue (displayScaleKey), "1.25");
    EXPECT_EQ (storedValue (favouriteKey ("acid.xml")), "1");
    EXPECT_EQ (storedValue (favouriteKey ("murk.xml")), "1");
    EXPECT_EQ (storedValue ("audioSetup"), "<DEVICESETUP/>");
    EXPECT_EQ (storedValue ("filterState"), "state");
    EXPECT_EQ (storedValue ("windowX"), "100");
    EXPECT_EQ (storedValue ("windowY"), "200");
}
