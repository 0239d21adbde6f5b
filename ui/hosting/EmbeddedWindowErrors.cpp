// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "EmbeddedWindowErrors.h"

#include <atomic>
#include <mutex>

namespace quarlow::ui::hosting
{
namespace
{
std::mutex lock;
int users = 0;
// Kept once set: a handler that another library put over this one may still pass errors on here.
std::atomic<XErrorHandler> hostHandler { nullptr };
std::atomic<::Display*> frameworkDisplay { nullptr };

int dropFrameworkErrors (::Display* display, XErrorEvent* event)
{
    if (display != nullptr && display == frameworkDisplay.load())
        return 0;
    // A handler that was put over this one and passes its errors on may have become the one this
    // passes to: the error goes round once only.
    thread_local bool passing = false;
    auto* handler = hostHandler.load();
    if (handler == nullptr || passing)
        return 0;
    const juce::ScopedValueSetter<bool> guard (passing, true);
    return handler (display, event);
}

// The connection the plug-in's windows are about to use, opened now if it is not yet.
::Display* frameworkConnection()
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    return windowSystem != nullptr && windowSystem->isX11Available() ? windowSystem->getDisplay() : nullptr;
}
} // namespace

EmbeddedWindowErrors::EmbeddedWindowErrors()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (users++ > 0)
        return;
    auto* display = frameworkConnection();
    frameworkDisplay = display;
    if (display == nullptr)
        return;
    // Xlib answers its own default handler when none was set, so there is always one to pass on to.
    hostHandler = juce::X11Symbols::getInstance()->xSetErrorHandler (dropFrameworkErrors);
}

EmbeddedWindowErrors::~EmbeddedWindowErrors()
{
    const std::lock_guard<std::mutex> guard (lock);
    if (users == 0 || --users > 0)
        return;
    auto* display = frameworkDisplay.load();
    if (display == nullptr)
        return;
    auto& x = *juce::X11Symbols::getInstance();
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        x.xSync (display, False);
    }
    // The host's handler goes back, unless something put its own over this one meanwhile: that
    // one stays.
    if (const auto current = x.xSetErrorHandler (hostHandler.load()); current != dropFrameworkErrors)
        x.xSetErrorHandler (current);
    frameworkDisplay = nullptr;
}
} // namespace quarlow::ui::hosting
