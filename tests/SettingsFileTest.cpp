#include "ui/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace vantles::ui;

namespace
{
// The options JUCE's standalone wrapper opens its settings file with (StandaloneFilterApp's constructor).
juce::PropertiesFile::Options standaloneWrapperOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vantles";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
   #if JUCE_LINUX || JUCE_BSD
    options.folderName = "~/.config";
   #else
    options.folderName = "";
   #endif
    return options;
}

constexpr int writesPerProcess = 400;
const char* const writerPrefixVariable = "VANTLES_TEST_FAVOURITE_PREFIX";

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

    // The wrapper's object writes its keys and saves as the wrapper does; the editor's next write keeps them.
    juce::PropertiesFile wrapper (standaloneWrapperOptions());
    EXPECT_EQ (wrapper.getFile(), settingsPath());
    wrapper.setValue ("windowX", 120);
    wrapper.setValue ("audioSetup", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceRate=\"48000.0\"/>");
    ASSERT_TRUE (wrapper.saveIfNeeded());

    storeSetting (*file, favouriteKey ("murk.xml"), "1");

    // A wrapper object opened after the editor's write keeps the editor's key through its own save.
    juce::PropertiesFile laterWrapper (standaloneWrapperOptions());
    laterWrapper.setValue ("windowY", 80);
    ASSERT_TRUE (laterWrapper.saveIfNeeded());

    const auto reopened = openSettingsFile();
    EXPECT_EQ (reopened->getIntValue ("windowX"), 120);
    EXPECT_EQ (reopened->getIntValue ("windowY"), 80);
    ASSERT_NE (reopened->getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (reopened->getXmlValue ("audioSetup")->getStringAttribute ("deviceType"), "ALSA");
    EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("murk.xml"), false));
}

TEST_F (SettingsFile, WriteAfterAFailedSaveKeepsTheOthersKeys)
{
    const auto first = openSettingsFile();

    // A file where the settings folder should be: every save fails.
    const auto folder = settingsPath().getParentDirectory();
    ASSERT_TRUE (folder.replaceWithText ("in the way"));
    storeSetting (*first, favouriteKey ("murk.xml"), "1");
    EXPECT_FALSE (settingsPath().exists());
    EXPECT_TRUE (first->getBoolValue (favouriteKey ("murk.xml"), false)); // the value stays in memory
    EXPECT_FALSE (first->needsToBeSaved());                              // and JUCE does not save it later unreloaded

    // Saving works again, and another writer saves its keys.
    ASSERT_TRUE (folder.deleteFile());
    {
        const auto second = openSettingsFile();
        storeSetting (*second, displayScaleKey, 1.5);
        storeSetting (*second, favouriteKey ("acid.xml"), "1");
    }

    storeSetting (*first, favouriteKey ("tide.xml"), "1");

    const auto reopened = openSettingsFile();
    EXPECT_DOUBLE_EQ (reopened->getDoubleValue (displayScaleKey, 1.0), 1.5);
    EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("acid.xml"), false));
    EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("tide.xml"), false));
    EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("murk.xml"), false)); // the failed write was saved with a later one
}

TEST_F (SettingsFile, TwoProcessesKeepEachOthersFavourites)
{
    // The other process writes its favourites while this one writes its own.
    ::setenv (writerPrefixVariable, "theirs", 1);
    juce::ChildProcess other;
    ASSERT_TRUE (other.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                  "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=SettingsFileWriter.DISABLED_StoresFavouritesForAnotherProcess" },
                              0));
    ::unsetenv (writerPrefixVariable);

    // Start once the other process has begun, so that the writes overlap.
    for (auto waited = 0; ! settingsPath().loadFileAsString().contains ("fav_theirs0") && waited < 60000; waited += 5)
        juce::Thread::sleep (5);

    const auto settings = openSettingsFile();

    for (auto i = 0; i < writesPerProcess; ++i)
        storeSetting (*settings, favouriteKey ("mine" + juce::String (i)), "1");

    ASSERT_TRUE (other.waitForProcessToFinish (120000));
    EXPECT_EQ (other.getExitCode(), 0u);

    const auto reopened = openSettingsFile();
    auto lost = 0;

    for (auto i = 0; i < writesPerProcess; ++i)
        for (const auto* prefix : { "mine", "theirs" })
            if (! reopened->getBoolValue (favouriteKey (prefix + juce::String (i)), false))
                ++lost;

    EXPECT_EQ (lost, 0);
}

// Run by TwoProcessesKeepEachOthersFavourites as the other process, in the settings folder it points HOME at.
TEST (SettingsFileWriter, DISABLED_StoresFavouritesForAnotherProcess)
{
    const auto* prefix = std::getenv (writerPrefixVariable);
    ASSERT_NE (prefix, nullptr);
    const auto settings = openSettingsFile();

    for (auto i = 0; i < writesPerProcess; ++i)
        storeSetting (*settings, favouriteKey (prefix + juce::String (i)), "1");
}

TEST_F (SettingsFile, AWriteThatWaitedOutTheLockIsSavedWhenTheSettingsGo)
{
    const auto held = home.getChildFile ("lock-held");
    const auto release = home.getChildFile ("lock-release");

    {
        const auto settings = openSettingsFile();

        // Another process holds the lock for longer than a write waits for it.
        juce::ChildProcess other;
        ASSERT_TRUE (other.start (
            juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                "--gtest_also_run_disabled_tests",
                                "--gtest_filter=SettingsFileLockHolder.DISABLED_HoldsTheLockUntilTold" },
            0));

        for (auto waited = 0; ! held.exists() && waited < 60000; waited += 5)
            juce::Thread::sleep (5);

        ASSERT_TRUE (held.exists());
        storeSetting (*settings, favouriteKey ("murk.xml"), "1");
        EXPECT_FALSE (settingsPath().loadFileAsString().contains ("fav_murk.xml")) << "not saved without the lock";
        EXPECT_TRUE (settings->getBoolValue (favouriteKey ("murk.xml"), false));

        // The other process lets go, and no other write follows before the settings go.
        ASSERT_TRUE (release.create());
        ASSERT_TRUE (other.waitForProcessToFinish (60000));
        EXPECT_EQ (other.getExitCode(), 0u);
    }

    EXPECT_TRUE (openSettingsFile()->getBoolValue (favouriteKey ("murk.xml"), false));
}

// Run by AWriteThatWaitedOutTheLockIsSavedWhenTheSettingsGo as the other process, in the home it points HOME at.
TEST (SettingsFileLockHolder, DISABLED_HoldsTheLockUntilTold)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::InterProcessLock lock (settingsLockName (settingsFileOptions().getDefaultFile()));
    ASSERT_TRUE (lock.enter (10000));
    ASSERT_TRUE (home.getChildFile ("lock-held").create());

    for (auto waited = 0; ! home.getChildFile ("lock-release").exists() && waited < 60000; waited += 5)
        juce::Thread::sleep (5);

    lock.exit();
}

TEST_F (SettingsFile, FileJucesReaderMustNotSeeReadsAsEmpty)
{
    struct Case
    {
        const char* name;
        std::string text;
    };

    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"displayScale\" val=\"1.25\"/>\n";
    const Case cases[] = {
        { "processing instruction inside", header + "  <VALUE name=\"x\"><?" "?>c</VALUE>\n</PROPERTIES>\n" },
        { "UTF-8 lead byte at the end", header + "\xca" },
        { "character number cut at the end", header + "  <VALUE name=\"x\" val=\"&#x" },
        { "self-referring entity", "<!DOCTYPE PROPERTIES [<!ENTITY e \"&ee;\">]>" + header + "&e;</PROPERTIES>" },
        { "a value JUCE would parse for ever when saving",
          header + "  <VALUE name=\"x\" val=\"&lt;a&gt;&lt;?" "?&gt;c&lt;/a&gt;\"/>\n</PROPERTIES>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto aside = settingsPath().getSiblingFile ("Vantles.settings.unreadable");
        aside.deleteFile();
        ASSERT_TRUE (settingsPath().getParentDirectory().createDirectory());
        ASSERT_TRUE (settingsPath().replaceWithData (c.text.data(), c.text.size()));

        const auto file = openSettingsFile();
        EXPECT_DOUBLE_EQ (file->getDoubleValue (displayScaleKey, 1.0), 1.0);
        EXPECT_TRUE (file->getAllProperties().getAllKeys().isEmpty());

        // The unreadable file is kept aside, and writing works.
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (c.text.data(), c.text.size()));
        storeSetting (*file, favouriteKey ("murk.xml"), "1");
        EXPECT_TRUE (openSettingsFile()->getBoolValue (favouriteKey ("murk.xml"), false));

        // A file that turns unreadable while open is set aside at the next write.
        ASSERT_TRUE (settingsPath().replaceWithData (c.text.data(), c.text.size()));
        storeSetting (*file, favouriteKey ("acid.xml"), "1");
        const auto reopened = openSettingsFile();
        EXPECT_TRUE (reopened->getBoolValue (favouriteKey ("acid.xml"), false));
        EXPECT_FALSE (reopened->containsKey ("x"));
    }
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
