// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "EmbeddedWindowFocus.h"

namespace quarlow::ui::hosting
{
namespace
{
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

::Window asWindow (void* window)
{
    return static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (window));
}

// Whether possibleInside is the window or lies inside it. The lock is held by the caller.
bool isInside (::Display* display, ::Window window, ::Window possibleInside)
{
    if (possibleInside == None || possibleInside == PointerRoot)
        return false;
    auto& x = *juce::X11Symbols::getInstance();
    for (auto current = possibleInside; current != None;)
    {
        if (current == window)
            return true;
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int numChildren = 0;
        if (x.xQueryTree (display, current, &root, &parent, &children, &numChildren) == 0)
            return false;
        if (children != nullptr)
            x.xFree (children);
        if (parent == root)
            return false;
        current = parent;
    }
    return false;
}

::Window focusWindow (::Display* display)
{
    ::Window focused = 0;
    int revert = 0;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revert);
    return focused;
}
} // namespace

bool isEmbeddedWindow (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return false;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;
    if (x.xQueryTree (display, asWindow (window), &root, &parent, &children, &numChildren) == 0)
        return false;
    if (children != nullptr)
        x.xFree (children);
    if (parent == root)
        return false;
    // A window manager frames the desktop's own windows and marks each with its state; a window
    // put inside another program's window has no such mark.
    const auto wmState = x.xInternAtom (display, "WM_STATE", True);
    if (wmState == None)
        return true;
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = x.xGetWindowProperty (display, asWindow (window), wmState, 0, 1, False, AnyPropertyType, &type, &format,
                                              &items, &remaining, &data);
    if (data != nullptr)
        x.xFree (data);
    return status != Success || type == None;
}

void stopFocusNotices (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};
    if (x.xGetWindowAttributes (display, asWindow (window), &attributes) == 0)
        return;
    x.xSelectInput (display, asWindow (window), attributes.your_event_mask & ~FocusChangeMask);
    x.xFlush (display);
}

bool holdsSystemFocus (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return isInside (display, asWindow (window), focusWindow (display));
}

unsigned long systemFocus()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return None;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return focusWindow (display);
}

unsigned long takeSystemFocus (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return None;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto previous = focusWindow (display);
    x.xSetInputFocus (display, asWindow (window), RevertToParent, CurrentTime);
    x.xFlush (display);
    return previous;
}

void giveSystemFocusBack (void* window, unsigned long previous)
{
    auto* display = frameworkDisplay();
    // Nowhere to go back to: the focus stays rather than leaving every window without keys.
    if (display == nullptr || window == nullptr || previous == None)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (! isInside (display, asWindow (window), focusWindow (display)))
        return;
    // The window it was on may have closed since: the server then refuses, harmlessly.
    x.xSetInputFocus (display, static_cast<::Window> (previous), RevertToParent, CurrentTime);
    x.xFlush (display);
}
} // namespace quarlow::ui::hosting
