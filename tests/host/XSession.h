#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>
#include <optional>

namespace vantles::test
{
/** A connection of its own to the X display, for driving other processes' windows as a user would: real pointer
    clicks and key presses through the XTEST extension, screen grabs, and the window manager's close request. */
class XSession
{
public:
    XSession();
    ~XSession();

    XSession (const XSession&) = delete;
    XSession& operator= (const XSession&) = delete;

    /** False when there is no display or it lacks the XTEST extension. */
    bool isOpen() const noexcept { return display != nullptr; }

    /** Moves the pointer there. */
    void moveTo (juce::Point<int> screenPosition);

    /** Moves the pointer there and clicks the left button. */
    void click (juce::Point<int> screenPosition);

    /** Presses the keys (X key symbol names such as "Control_L", "equal", "Escape") in order, then releases them in
        reverse order. */
    void pressKeys (std::initializer_list<const char*> keySymbolNames);

    /** The screen's pixels in the area. */
    juce::Image grab (juce::Rectangle<int> screenArea);

    /** The screen bounds of the first top-level window with this name. */
    std::optional<juce::Rectangle<int>> findWindow (const juce::String& name);

    /** Asks the named window to close, as a window manager's close button does. */
    bool requestClose (const juce::String& name);

private:
    unsigned long findWindowId (const juce::String& name);
    void flush();

    void* display = nullptr;
};
} // namespace vantles::test
