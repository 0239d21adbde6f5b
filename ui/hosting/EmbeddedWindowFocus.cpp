// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "EmbeddedWindowFocus.h"
#include "XErrorTrap.h"

#include <unistd.h>

#include <vector>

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

juce::X11Symbols& x11() { return *juce::X11Symbols::getInstance(); }

// The window's parent, or None when it is a top-level window or has gone.
::Window parentOf (::Display* display, ::Window window)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;
    if (x11().xQueryTree (display, window, &root, &parent, &children, &numChildren) == 0)
        return None;
    if (children != nullptr)
        x11().xFree (children);
    return parent == root ? None : parent;
}

// The window and its ancestors below the root, innermost first; empty when it has gone.
std::vector<::Window> lineOf (::Display* display, ::Window window)
{
    std::vector<::Window> line;
    if (window == None || window == PointerRoot)
        return line;
    for (auto current = window; current != None && line.size() < 64; current = parentOf (display, current))
        line.push_back (current);
    return line;
}

bool hasProperty (::Display* display, ::Window window, const char* name, unsigned long* firstValue = nullptr)
{
    const auto atom = x11().xInternAtom (display, name, True);
    if (atom == None)
        return false;
    ::Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    const auto status = x11().xGetWindowProperty (display, window, atom, 0, 1, False, AnyPropertyType, &type, &format, &items,
                                                  &remaining, &data);
    const bool found = status == Success && type != None;
    if (found && firstValue != nullptr && data != nullptr && items > 0 && format == 32)
        *firstValue = *reinterpret_cast<unsigned long*> (data);
    if (data != nullptr)
        x11().xFree (data);
    return found;
}

// The program's own window among the line (innermost first): the first that a toolkit marked as
// a program's window (its process) or that a window manager manages; else the outermost.
::Window topLevelOf (::Display* display, const std::vector<::Window>& line)
{
    for (auto window : line)
        if (hasProperty (display, window, "_NET_WM_PID") || hasProperty (display, window, "WM_STATE"))
            return window;
    return line.empty() ? None : line.back();
}

// Whether the line's top-level window says it is a window of this process.
bool isOfThisProcess (::Display* display, const std::vector<::Window>& line)
{
    for (auto window : line)
    {
        unsigned long pid = 0;
        if (hasProperty (display, window, "_NET_WM_PID", &pid))
            return pid == static_cast<unsigned long> (::getpid());
    }
    return false;
}

bool contains (const std::vector<::Window>& line, ::Window window)
{
    return std::find (line.begin(), line.end(), window) != line.end();
}

// Whether a window of the line is one of this framework's (an editor's, a menu's): never where a
// host wants its keys, and one that takes none of its own would swallow them.
bool isFrameworksOwn (const std::vector<::Window>& line)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            if (contains (line, asWindow (peer->getNativeHandle())))
                return true;
    return false;
}

::Window focusWindow (::Display* display)
{
    ::Window focused = 0;
    int revert = 0;
    x11().xGetInputFocus (display, &focused, &revert);
    return focused;
}

void setFocus (::Display* display, ::Window window)
{
    x11().xSetInputFocus (display, window, RevertToParent, CurrentTime);
}
} // namespace

bool isEmbeddedWindow (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap;
    if (parentOf (display, asWindow (window)) == None)
        return false;
    // A window manager frames the desktop's own windows and marks each with its state; a window
    // put inside another program's window has no such mark.
    return ! hasProperty (display, asWindow (window), "WM_STATE");
}

void setWindowTakesKeys (void* window, bool takesKeys)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap;
    XWindowAttributes attributes {};
    if (x11().xGetWindowAttributes (display, asWindow (window), &attributes) == 0)
        return;
    auto mask = attributes.your_event_mask & ~FocusChangeMask;
    mask = takesKeys ? (mask | KeyPressMask | KeyReleaseMask) : (mask & ~(KeyPressMask | KeyReleaseMask));
    if (mask != attributes.your_event_mask)
        x11().xSelectInput (display, asWindow (window), mask);
}

bool holdsSystemFocus (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return false;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap;
    return contains (lineOf (display, focusWindow (display)), asWindow (window));
}

unsigned long systemFocus()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return None;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    return focusWindow (display);
}

void takeSystemFocus (void* window)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap;
    setFocus (display, asWindow (window));
}

void giveSystemFocusToHost (void* window, unsigned long previous)
{
    auto* display = frameworkDisplay();
    if (display == nullptr || window == nullptr)
        return;
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap;
    const auto own = asWindow (window);
    // The user may have moved the focus elsewhere since: it stays there.
    if (! contains (lineOf (display, focusWindow (display)), own))
        return;
    const auto hostLine = lineOf (display, parentOf (display, own));
    const auto hostTopLevel = topLevelOf (display, hostLine);
    if (hostTopLevel == None)
        return;
    const auto previousLine = lineOf (display, static_cast<::Window> (previous));
    const bool previousIsTheHosts = ! previousLine.empty() && ! isFrameworksOwn (previousLine)
                                    && (isOfThisProcess (display, previousLine) || contains (previousLine, hostTopLevel));
    setFocus (display, previousIsTheHosts ? previousLine.front() : hostTopLevel);
    // The window may have gone between the question and the request: the host's window then.
    if (trap.caughtError() && previousIsTheHosts)
        setFocus (display, hostTopLevel);
}
} // namespace quarlow::ui::hosting
