/*
 * Makes pointer and key events through the XTest extension and reads back what the server knows:
 * screen pixels, window positions, the focus and the window tree. Everything goes over the one
 * connection opened by the constructor, and the input and query methods need it, so isAvailable()
 * has to be true before they are called. Input requests are queued in order and then flushed by
 * XSync, which returns after the server has processed them; the program that receives the events
 * may still have to handle them.
 */
#include "ServerInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

namespace quarlow::clap_test
{
namespace
{
Display* asDisplay (void* display) { return static_cast<Display*> (display); }
} // namespace

ServerInput::ServerInput()
{
    auto* connection = XOpenDisplay (nullptr);
    if (connection == nullptr)
        return;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without the extension no input can be made, so the connection is closed and display stays
    // null, which isAvailable() reports.
    if (! XTestQueryExtension (connection, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (connection);
        return;
    }
    display = connection;
}

ServerInput::~ServerInput()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void ServerInput::moveTo (int x, int y)
{
    auto* d = asDisplay (display);
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    XSync (d, False);
}

void ServerInput::click (int x, int y, int button)
{
    auto* d = asDisplay (display);
    // The pointer moves first, because a button event carries no position and goes to where the
    // pointer is.
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    XTestFakeButtonEvent (d, static_cast<unsigned int> (button), True, CurrentTime);
    XTestFakeButtonEvent (d, static_cast<unsigned int> (button), False, CurrentTime);
    XSync (d, False);
}

void ServerInput::doubleClick (int x, int y)
{
    auto* d = asDisplay (display);
    // Both clicks go out without a pause or a move between them, so that they fall within the
    // receiver's double-click time and distance.
    XTestFakeMotionEvent (d, -1, x, y, CurrentTime);
    for (int i = 0; i < 2; ++i)
    {
        XTestFakeButtonEvent (d, 1, True, CurrentTime);
        XTestFakeButtonEvent (d, 1, False, CurrentTime);
    }
    XSync (d, False);
}

// Modifiers go down before the key and come up after it in reverse order, as the receiver reads
// their state from the key event. None may stay down, or it would change later input.
void ServerInput::keyByName (unsigned long keysym, bool withShift, bool withControl)
{
    auto* d = asDisplay (display);
    const auto code = XKeysymToKeycode (d, keysym);
    // No key of the current keyboard layout gives this symbol, so nothing is pressed.
    if (code == 0)
        return;
    const auto shift = XKeysymToKeycode (d, XK_Shift_L), control = XKeysymToKeycode (d, XK_Control_L);
    if (withControl)
        XTestFakeKeyEvent (d, control, True, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent (d, control, False, CurrentTime);
    XSync (d, False);
}

// Printable ASCII characters have their own code as keysym. 'M' becomes the keysym of 'm' with
// Shift held, and 'm' the same key without it.
void ServerInput::type (const std::string& text)
{
    for (const char c : text)
    {
        if (c == ' ')
            keyByName (XK_space, false, false);
        else
            keyByName (static_cast<unsigned long> (std::tolower (static_cast<unsigned char> (c))),
                       std::isupper (static_cast<unsigned char> (c)) != 0, false);
    }
}

void ServerInput::key (const char* keyName, bool withControl)
{
    keyByName (XStringToKeysym (keyName), false, withControl);
}

// Compares every pixel with the top-left one and stops at the first that differs, so an area of
// one flat colour gives false.
bool ServerInput::showsDetailIn (int x, int y, int width, int height) const
{
    auto* d = asDisplay (display);
    // Reads from the root window, so the result is what is visible there, including other windows
    // on top. The area has to lie wholly on the screen, or the server refuses the request.
    auto* image = XGetImage (d, DefaultRootWindow (d), x, y, static_cast<unsigned int> (width), static_cast<unsigned int> (height),
                             AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const auto first = XGetPixel (image, 0, 0);
    bool detail = false;
    for (int row = 0; row < height && ! detail; ++row)
        for (int column = 0; column < width && ! detail; ++column)
            detail = XGetPixel (image, column, row) != first;
    XDestroyImage (image);
    return detail;
}

std::vector<unsigned long> ServerInput::pixels (int x, int y, int width, int height) const
{
    auto* d = asDisplay (display);
    auto* image = XGetImage (d, DefaultRootWindow (d), x, y, static_cast<unsigned int> (width), static_cast<unsigned int> (height),
                             AllPlanes, ZPixmap);
    std::vector<unsigned long> read;
    if (image == nullptr)
        return read;
    read.reserve (static_cast<std::size_t> (width * height));
    // The pixel at a column and row lands at row * width + column: with a width of 10, column 3 of
    // row 2 is at index 23.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            read.push_back (XGetPixel (image, column, row));
    XDestroyImage (image);
    return read;
}

std::pair<int, int> ServerInput::screenOrigin (unsigned long window) const
{
    auto* d = asDisplay (display);
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's own point 0, 0 into root coordinates, which holds however deeply the
    // window is nested.
    XTranslateCoordinates (d, static_cast<Window> (window), DefaultRootWindow (d), 0, 0, &x, &y, &child);
    return { x, y };
}
} // namespace quarlow::clap_test

namespace quarlow::clap_test
{
unsigned long ServerInput::focus() const
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (asDisplay (display), &focused, &revert);
    // PointerRoot is a mode in which the focus follows the pointer and not a window id, so it is
    // reported as none.
    return focused == PointerRoot ? 0 : focused;
}

// Climbs from window through its parents until it meets outer. A window counts as within itself.
bool ServerInput::isWithin (unsigned long window, unsigned long outer) const
{
    auto* d = asDisplay (display);
    for (auto current = static_cast<Window> (window); current != 0;)
    {
        if (current == outer)
            return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, current, &root, &parent, &children, &count) == 0)
            return false;
        // Xlib allocates the list of children on each query, though just the parent is wanted
        // here.
        if (children != nullptr)
            XFree (children);
        // The climb ends below the root, so a top-level window isn't reported as within the root
        // window.
        current = parent == root ? 0 : parent;
    }
    return false;
}
} // namespace quarlow::clap_test
