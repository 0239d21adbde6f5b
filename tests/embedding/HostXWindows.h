#pragma once

// What the tests' own hosts do with their windows in plain Xlib, on the host's own connection
// (display: a Display*; events: an XEvent*).
namespace quarlow::host_windows
{
// A host's main window: a top-level window of that size and name that the window manager frames
// and gives the keyboard focus; the host hears of its mapping, of the focus and of the keys given to
// it. Not yet mapped.
unsigned long createMainWindow (void* display, int width, int height, const char* name);

// Whether the event says the keyboard focus went from the window, or from outside it, into a
// window inside it (a plug-in's window taking the focus).
bool focusWentInside (const void* event);

// Whether the window lies inside the ancestor (or is it, when that counts).
bool liesInside (void* display, unsigned long window, unsigned long ancestor, bool theAncestorCounts = true);
} // namespace quarlow::host_windows
