/*
 * Drives an X display for tests: it opens a connection only when the XTEST extension is present,
 * then fakes pointer motion, clicks and key chords, reads screen pixels, and finds or closes
 * windows by their title. Each input method syncs with the server after sending, so the events
 * have been handled before the caller goes on. Window lookup walks the whole tree from the root
 * and takes the first viewable window whose name matches exactly.
 */
#include "XSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <vector>

namespace vantles::test
{
namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}

// Depth-first, each window before its children; if XQueryTree fails, the window is kept but its
// subtree is skipped.
void collectWindows (Display* display, Window window, std::vector<Window>& windows)
{
    windows.push_back (window);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren; ++i)
            collectWindows (display, children[i], windows);

        // Xlib allocates the child list, so it must be released with XFree.
        if (children != nullptr)
            XFree (children);
    }
}
} // namespace

XSession::XSession()
{
    auto* opened = XOpenDisplay (nullptr);

    if (opened == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // Without XTEST no fake event can be sent, so the connection is closed and display stays null.
    if (! XTestQueryExtension (opened, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (opened);
        return;
    }

    display = opened;
}

XSession::~XSession()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void XSession::flush()
{
    XSync (asDisplay (display), False);
}

void XSession::moveTo (juce::Point<int> screenPosition)
{
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent (asDisplay (display), -1, screenPosition.x, screenPosition.y, CurrentTime);
    flush();
}

void XSession::click (juce::Point<int> screenPosition)
{
    auto* d = asDisplay (display);
    moveTo (screenPosition);
    // Button 1 goes down and up with a sync between, making one complete click where the pointer
    // was moved.
    XTestFakeButtonEvent (d, 1, True, CurrentTime);
    flush();
    XTestFakeButtonEvent (d, 1, False, CurrentTime);
    flush();
}

void XSession::pressKeys (std::initializer_list<const char*> keySymbolNames)
{
    auto* d = asDisplay (display);
    std::vector<unsigned int> codes;

    for (const auto* name : keySymbolNames)
        codes.push_back (XKeysymToKeycode (d, XStringToKeysym (name)));

    // Keys go down in the given order and up in reverse, so a modifier listed first, as Control_L
    // before equal, wraps the key it modifies.
    for (const auto code : codes)
        XTestFakeKeyEvent (d, code, True, CurrentTime);

    flush();

    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent (d, *it, False, CurrentTime);

    flush();
}

juce::Image XSession::grab (juce::Rectangle<int> area)
{
    auto* d = asDisplay (display);
    // Cleared at creation, so a failed grab returns a blank image of the asked size.
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    auto* image = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                             (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return result;

    for (auto y = 0; y < area.getHeight(); ++y)
    {
        for (auto x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            // Takes red, green and blue from bits 16–23, 8–15 and 0–7, the layout of a 24-bit
            // TrueColor visual: 0x336699 gives red 0x33, green 0x66, blue 0x99.
            result.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel >> 16) & 0xff), (juce::uint8) ((pixel >> 8) & 0xff),
                                                   (juce::uint8) (pixel & 0xff)));
        }
    }

    XDestroyImage (image);
    return result;
}

unsigned long XSession::findWindowId (const juce::String& name)
{
    auto* d = asDisplay (display);
    std::vector<Window> windows;
    collectWindows (d, DefaultRootWindow (d), windows);

    for (const auto window : windows)
    {
        // JUCE names its windows in UTF-8, which XFetchName does not read.
        XTextProperty property {};

        if (XGetWMName (d, window, &property) != 0 && property.value != nullptr)
        {
            const auto matches = name == juce::String::fromUTF8 (reinterpret_cast<const char*> (property.value), (int) property.nitems);
            XFree (property.value);

            XWindowAttributes attributes;

            // A window that exists but is not yet mapped is passed over, so callers polling for it
            // keep waiting.
            if (matches && XGetWindowAttributes (d, window, &attributes) != 0 && attributes.map_state == IsViewable)
                return window;
        }
    }

    return 0;
}

std::optional<juce::Rectangle<int>> XSession::findWindow (const juce::String& name)
{
    const auto window = findWindowId (name);

    if (window == 0)
        return std::nullopt;

    auto* d = asDisplay (display);
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;

    // XTranslateCoordinates places the window's origin in root coordinates, as the attributes' x
    // and y are relative to its parent.
    if (XGetWindowAttributes (d, window, &attributes) == 0
        || XTranslateCoordinates (d, window, DefaultRootWindow (d), 0, 0, &x, &y, &child) == 0)
        return std::nullopt;

    return juce::Rectangle<int> (x, y, attributes.width, attributes.height);
}

bool XSession::requestClose (const juce::String& name)
{
    const auto window = findWindowId (name);

    if (window == 0)
        return false;

    auto* d = asDisplay (display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // The WM_DELETE_WINDOW protocol message is what a window manager sends for the close button,
    // so the program runs its normal quit path.
    event.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, window, False, NoEventMask, &event);
    flush();
    return true;
}
} // namespace vantles::test
