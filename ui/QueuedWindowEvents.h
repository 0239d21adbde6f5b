#pragma once

#include "tessik/widgets/FrameTimer.h"

namespace quarlow::ui
{
// Dispatches the window events that the display connection has already read but not handed out.
// The message loop wakes only when the connection's socket has data; any call that waits for a
// reply from the display server (where is the pointer, a GL swap, a sync) reads every event that
// arrived before the reply into the connection's own queue, where it lies until some later event
// wakes the loop: a pointer that left the window stays inside for the editor, a key press arrives
// late. Returns how many events were waiting.
int dispatchQueuedWindowEvents();

// After calls of one's own that waited for the server: dispatches what they left in the queue as
// soon as the message loop runs again, rather than on the next frame.
void dispatchQueuedWindowEventsSoon();

// Looks for such events on every frame of the editor's window.
class QueuedWindowEventsTick : private tessik::widgets::FrameTimer
{
public:
    QueuedWindowEventsTick();
    ~QueuedWindowEventsTick() override;

private:
    void timerCallback() override;
};
} // namespace quarlow::ui
