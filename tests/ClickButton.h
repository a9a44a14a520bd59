#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::test
{
/** Clicks a button the way a user's click ends, through JUCE's click message, and runs that message. */
inline void clickButton (juce::Button& button)
{
    button.setVisible (true);
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace vantles::test
