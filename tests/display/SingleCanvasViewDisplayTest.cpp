/*
 * Puts the single canvas view on the desktop and reads pixels from snapshots of its matrix button,
 * to check that keyboard focus changes its border. The same two pixels, at x 110 in the top two
 * rows, are compared before and after the button takes focus.
 */
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"
#include "ui/SingleCanvasView.h"

#include <gtest/gtest.h>

using vantles::test::near;
using vantles::test::snapshot;
namespace palette = vantles::ui::palette;

namespace
{
/** The canvas in a window of its own; skipped where there is no display. */
class SingleCanvasViewOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        canvas.setBounds (50, 50, 1100, 568);
        canvas.addToDesktop (0);
        canvas.setVisible (true);
        // The pump lets the view be laid out and painted once before any snapshot.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    void TearDown() override { canvas.removeFromDesktop(); }

    VantlesAudioProcessor processor;
    vantles::ui::views::SingleCanvasView canvas { processor };
};
} // namespace

TEST_F (SingleCanvasViewOnScreen, TheMatrixButtonShowsItsFocusWithAnAccentBorder)
{
    auto& button = *canvas.matrixButton;
    ASSERT_FALSE (button.hasKeyboardFocus (false));

    auto image = snapshot (button);
    EXPECT_TRUE (near (image.getPixelAt (110, 0), palette::textMuted, 12)) << "a 1-pixel muted border";
    EXPECT_TRUE (near (image.getPixelAt (110, 1), palette::hairline, 4));

    // Focus is taken for real, and messages are pumped so the repaint it causes has happened
    // before the new snapshot.
    button.grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_TRUE (button.hasKeyboardFocus (false));

    image = snapshot (button);
    EXPECT_TRUE (near (image.getPixelAt (110, 0), palette::accent, 12)) << "an accent border";
    EXPECT_FALSE (near (image.getPixelAt (110, 1), palette::hairline, 4)) << "the thicker line reaches the next row";
}
