// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "QueuedWindowEvents.h"

namespace quarlow::ui
{
namespace
{
::Display* frameworkDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}

int queuedEvents (::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    // Only what is already read: no request, no wait on the server.
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready);
}
} // namespace

int dispatchQueuedWindowEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return 0;
    const int queued = queuedEvents (display);
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
    return queued;
}

void dispatchQueuedWindowEventsSoon()
{
    // Not at once: the caller may be inside the dispatch of an event itself.
    if (auto* display = frameworkDisplay(); display != nullptr && queuedEvents (display) > 0)
        juce::MessageManager::callAsync ([] { dispatchQueuedWindowEvents(); });
}

QueuedWindowEventsTick::QueuedWindowEventsTick()
{
    // Faster than any display's frames: a tick on every frame.
    startTimer (1);
}

QueuedWindowEventsTick::~QueuedWindowEventsTick()
{
    stopTimer();
}

void QueuedWindowEventsTick::timerCallback()
{
    dispatchQueuedWindowEvents();
}
} // namespace quarlow::ui
