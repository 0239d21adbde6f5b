#pragma once

namespace quarlow::test
{
// Handles, now, every event the display server has sent the program so far. The server's client
// library reads events into a queue of its own whenever it waits for a reply (the framework asks
// the server that way whether a window has the focus), and the message loop wakes only for data
// still unread on the connection: an event read along with a reply waits, unhandled, until some
// later event arrives. A new window's focus-in event can wait there while a test already works
// in the window, and then, handled late, give the keyboard focus to the window itself.
// Message thread only; does nothing without a display.
void handlePendingDisplayEvents();
} // namespace quarlow::test
