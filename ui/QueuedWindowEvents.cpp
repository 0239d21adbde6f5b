// The framework's window-system internals, which its public headers leave out without this.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "QueuedWindowEvents.h"

namespace quarlow::ui
{
int dispatchQueuedWindowEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return 0;
    auto* display = windowSystem->getDisplay();
    auto& x = *juce::X11Symbols::getInstance();
    int queued = 0;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // Only what is already read: no request, no wait on the server.
        queued = x.xEventsQueued (display, QueuedAlready);
    }
    if (queued > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x.xConnectionNumber (display));
    return queued;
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
