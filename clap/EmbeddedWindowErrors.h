#pragma once

// While the plug-in's window sits inside a host's window, the host may destroy its own window
// before it destroys the plug-in's gui, and the plug-in's window goes with it. Everything the
// framework still sends to that window (a paint, the window's own teardown) then comes back as an
// X error, and Xlib hands every X error of the process to the one handler the host has: Xlib's
// default prints it and ends the process. While at least one of these lives, errors on the
// framework's own connection are dropped; any other error still goes to the handler the host had.
// Made and destroyed on the main thread.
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
