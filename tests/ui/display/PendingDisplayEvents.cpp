// The framework's display classes come with the display server's headers, whose names (None,
// Bool, Status...) clash with the framework's and the tests': this file includes them alone,
// outside the batches.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "PendingDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace quarlow::test
{
void handlePendingDisplayEvents()
{
    auto* windowing = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowing == nullptr || windowing->getDisplay() == nullptr)
        return;
    auto* display = windowing->getDisplay();
    {
        // A round trip: every event sent before the reply is in the queue.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XSync (display, False);
    }
    // The framework's own handler of the connection, which handles everything queued.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
}
} // namespace quarlow::test
