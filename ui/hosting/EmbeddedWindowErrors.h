#pragma once

// While the plug-in's window sits inside a host's window, the host may destroy its own window
// before it destroys the plug-in's editor, and the plug-in's window goes with it; a window of
// another program that the framework names (the keyboard focus given back to it) may have closed.
// Everything the framework still sends to such a window (a paint, the window's own teardown, the
// focus) then comes back as an X error, and Xlib hands every X error of the process to the one
// handler the host has: Xlib's default, or a toolkit's, prints it and ends the process. While at least one of these lives, errors on the
// framework's own connection are dropped; any other error still goes to the handler the host had.
// Made and destroyed on the main thread; one per embedded window, counted process-wide.
namespace quarlow::ui::hosting
{
class EmbeddedWindowErrors
{
public:
    EmbeddedWindowErrors();
    // The framework's connection is brought up to date first: the errors of its last requests
    // arrive while they are still dropped.
    ~EmbeddedWindowErrors();

    EmbeddedWindowErrors (const EmbeddedWindowErrors&) = delete;
    EmbeddedWindowErrors& operator= (const EmbeddedWindowErrors&) = delete;
};
} // namespace quarlow::ui::hosting
