/*
 * Clicks the first matrix row's source button on a real display. It checks that a menu opened, by
 * closing it, and that this dismissal leaves mod1Source unchanged. The look is removed before the
 * slide-out goes out of scope.
 */
#include "MenusInside.h"
#include "WidgetTestHelpers.h"
#include "ui/widgets/MatrixSlideOut.h"

#include <gtest/gtest.h>

using namespace vantles::test;

TEST (MatrixSlideOutOnScreen, TheSourceButtonOpensTheSourceMenuAndADismissalWritesNothing)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display";

    VantlesAudioProcessor processor;
    MenusInside look;
    vantles::ui::widgets::MatrixSlideOut slideOut (processor);
    slideOut.setLookAndFeel (&look);
    slideOut.setSize (1068, 320);
    GestureCount sourceWrites (parameter (processor, "mod1Source"));

    auto& button = slideOut.getRow (0).sourceButton;
    button.triggerClick();
    // The short pump lets the menu appear before it is closed.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_TRUE (MenusInside::closeOpenMenus());
    EXPECT_EQ (sourceWrites.changes, 0);

    slideOut.setLookAndFeel (nullptr);
}
