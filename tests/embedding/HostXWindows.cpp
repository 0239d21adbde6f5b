/*
 * Makes a host's top-level window and tells where keyboard focus and windows lie relative to it,
 * keeping no state between calls. Callers own the display connection and the window. Events are
 * selected before the window is returned unmapped, so a caller that maps it can then wait for its
 * MapNotify.
 */
#include "HostXWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quarlow::host_windows
{
unsigned long createMainWindow (void* connection, int width, int height, const char* name)
{
    auto* display = static_cast<Display*> (connection);
    const auto screen = DefaultScreen (display);
    const Window window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, static_cast<unsigned int> (width),
                                               static_cast<unsigned int> (height), 0, BlackPixel (display, screen),
                                               BlackPixel (display, screen));
    XStoreName (display, window, name);
    // It also hears of the keys given to it: its shortcuts would act on them.
    XSelectInput (display, window, StructureNotifyMask | FocusChangeMask | KeyPressMask);
    // Like a host's main window: the window manager gives it the focus.
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints (display, window, &hints);
    return window;
}

// Moving focus from the window to a descendant gives it FocusOut with NotifyInferior; focus
// arriving deeper inside from elsewhere gives it FocusIn with a virtual detail.
bool focusWentInside (const void* anEvent)
{
    const auto& event = *static_cast<const XEvent*> (anEvent);
    return (event.type == FocusOut && event.xfocus.detail == NotifyInferior)
        || (event.type == FocusIn && (event.xfocus.detail == NotifyVirtual || event.xfocus.detail == NotifyNonlinearVirtual));
}

bool liesInside (void* connection, unsigned long window, unsigned long ancestor, bool theAncestorCounts)
{
    auto* display = static_cast<Display*> (connection);
    if (window == ancestor)
        return theAncestorCounts;
    for (Window current = window; current != None && current != PointerRoot;)
    {
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A failed query counts as not inside, provided the X error handler returns.
        if (XQueryTree (display, current, &root, &parent, &children, &count) == 0)
            return false;
        if (children != nullptr)
            XFree (children);
        // Tested before the root check, so the root itself can be the ancestor.
        if (parent == ancestor)
            return true;
        if (parent == root || parent == None)
            return false;
        current = parent;
    }
    return false;
}
} // namespace quarlow::host_windows
