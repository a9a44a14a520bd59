#pragma once

#include "ui/VantlesLookAndFeel.h"

namespace vantles::test
{
/** The editor's look, but popup menus open as children of a host component rather than as desktop windows, so a
    test can see that a control opened its menu without a display. Install it on the control first. */
struct MenusInside : ui::VantlesLookAndFeel
{
    MenusInside() { host.setSize (1000, 1000); }

    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override { return &host; }

    /** Closes every open menu; true when there was one. */
    static bool closeOpenMenus()
    {
        const auto wasOpen = juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return wasOpen;
    }

    juce::Component host;
};
} // namespace vantles::test
