// The built standalone program on a display, driven by real clicks and keys: the designed editor opens in it, and the
// scale and a favourite chosen in one session are there in the next.

#include "EditorLandmarks.h"
#include "TemporaryHome.h"
#include "XSession.h"
#include "ui/SettingsFile.h"

#include <gtest/gtest.h>

namespace
{
constexpr int designWidth = 1100;
constexpr int designHeight = 680;

/** The standalone program's window, once it shows. */
std::optional<juce::Rectangle<int>> waitForWindow (vantles::test::XSession& x, juce::Rectangle<int> previous = {})
{
    for (auto attempt = 0; attempt < 100; ++attempt)
    {
        if (const auto window = x.findWindow ("Vantles"); window.has_value() && *window != previous)
            return window;

        juce::Thread::sleep (100);
    }

    return std::nullopt;
}

juce::String stored (const juce::String& key)
{
    return vantles::ui::openSettingsFile()->getValue (key, "<missing>");
}

class Standalone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        ASSERT_TRUE (x.isOpen()) << "the display lacks the XTEST extension";
    }

    /** Starts the program (it inherits the temporary HOME) and waits for its window. */
    juce::Rectangle<int> start()
    {
        EXPECT_TRUE (program.start (VANTLES_STANDALONE));
        const auto window = waitForWindow (x);
        EXPECT_TRUE (window.has_value());
        juce::Thread::sleep (1000); // the editor paints and the settings are read
        return window.value_or (juce::Rectangle<int>());
    }

    /** Closes the window as its close button would, and waits for the program to end. */
    void quit()
    {
        EXPECT_TRUE (x.requestClose ("Vantles"));
        EXPECT_TRUE (program.waitForProcessToFinish (10000));
        EXPECT_EQ (program.getExitCode(), 0u);
    }

    vantles::test::TemporaryHome home;
    vantles::test::XSession x;
    juce::ChildProcess program;
};
} // namespace

TEST_F (Standalone, KeepsTheScaleAndAFavouriteAcrossSessions)
{
    const vantles::test::EditorLandmarks landmarks;

    // A fresh home: the designed editor opens at 100 %, in a window with a frame around it.
    const auto first = start();
    const auto border = (first.getWidth() - designWidth) / 2;
    const auto titleBar = first.getHeight() - designHeight - border;
    ASSERT_GE (border, 0);
    ASSERT_GT (titleBar, 0);
    const auto origin = first.getPosition() + juce::Point<int> (border, titleBar);

    // The browser opens on its first preset; star it, then load it, which goes back to the canvas.
    x.click (origin + landmarks.browseTab());
    juce::Thread::sleep (500);
    const auto star = landmarks.browserButton ("favourite");
    const auto load = landmarks.browserButton ("LOAD");
    ASSERT_TRUE (star.has_value() && load.has_value());
    x.click (origin + *star);
    juce::Thread::sleep (300);
    x.click (origin + *load);
    juce::Thread::sleep (300);

    // One step up with the keyboard: the window grows to hold the editor at 125 %.
    x.click (origin + landmarks.browseTab().withX (20));
    x.pressKeys ({ "Control_L", "equal" });
    const auto grown = waitForWindow (x, first);
    ASSERT_TRUE (grown.has_value());
    EXPECT_EQ (grown->getWidth(), 1375 + 2 * border);

    quit();
    EXPECT_EQ (stored (vantles::ui::displayScaleKey), "1.25");
    EXPECT_EQ (stored (vantles::ui::favouriteKey ("acid.xml")), "1");

    // The next session opens at 125 %, and quitting it again keeps both.
    const auto second = start();
    EXPECT_EQ (second.getWidth(), 1375 + 2 * border);
    EXPECT_EQ (second.getHeight(), 850 + titleBar + border);
    quit();

    EXPECT_EQ (stored (vantles::ui::displayScaleKey), "1.25");
    EXPECT_EQ (stored (vantles::ui::favouriteKey ("acid.xml")), "1");
    EXPECT_NE (stored ("filterState"), "<missing>"); // the window's own keys are there too
    EXPECT_NE (stored ("windowX"), "<missing>");
}
