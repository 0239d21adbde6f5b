// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "XErrorTrap.h"

namespace quarlow::ui::hosting
{
namespace
{
// The trap catching now, with what it needs from its handler; the handler it passes other
// errors to.
struct Catching
{
    ::Display* display = nullptr;
    XErrorHandler previous = nullptr;
    int* count = nullptr;
};
Catching catching;

int catchError (::Display* display, XErrorEvent* event)
{
    if (display != nullptr && display == catching.display && catching.count != nullptr)
    {
        ++*catching.count;
        return 0;
    }
    return catching.previous != nullptr ? catching.previous (display, event) : 0;
}

::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

XErrorTrap::XErrorTrap()
{
    auto* own = frameworkDisplay();
    // One at a time: an inner trap leaves the outer one catching.
    if (own == nullptr || catching.display != nullptr)
        return;
    display = own;
    auto& x = *juce::X11Symbols::getInstance();
    {
        // Errors of earlier requests are not this trap's to catch.
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x.xSync (own, False);
    }
    catching.display = own;
    catching.count = &caught;
    const auto previous = x.xSetErrorHandler (catchError);
    // Left in place by an earlier trap that something covered: it passes on as before.
    if (previous != catchError)
        catching.previous = previous;
    previousHandler = reinterpret_cast<void*> (catching.previous);
}

bool XErrorTrap::caughtError()
{
    if (display != nullptr)
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (static_cast<::Display*> (display), False);
    }
    return caught > 0;
}

XErrorTrap::~XErrorTrap()
{
    if (display == nullptr)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        x.xSync (static_cast<::Display*> (display), False);
    }
    // The handler there was goes back, unless something put its own over this one meanwhile:
    // that one stays.
    if (const auto current = x.xSetErrorHandler (reinterpret_cast<XErrorHandler> (previousHandler)); current != catchError)
        x.xSetErrorHandler (current);
    // The handler passed to stays known: one put over this trap's may still pass errors here.
    catching.display = nullptr;
    catching.count = nullptr;
}
} // namespace quarlow::ui::hosting
