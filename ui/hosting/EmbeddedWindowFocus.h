#pragma once

// The window system's keyboard focus as it concerns a window of the editor embedded in a window
// that another program owns. Window handles are the framework's native handles (X windows).
namespace quarlow::ui::hosting
{
// Whether the window sits inside another program's window rather than on the desktop as a window
// of its own (one that a window manager may have framed).
bool isEmbeddedWindow (void* window);

// The framework hears no more of the system's focus entering and leaving the window: it would
// hand the keyboard to whatever component had it before each time the focus came in, and take it
// from the component the user gave it to each time a host took the focus back.
void stopFocusNotices (void* window);

// Whether the system's keyboard focus is on the window or inside it.
bool holdsSystemFocus (void* window);

// Where the system's keyboard focus is now (a window, or the system's "none" or "pointer root").
unsigned long systemFocus();

// Moves the system's keyboard focus to the window; answers where it was (a window, or the
// system's "none" or "pointer root"), for giveSystemFocusBack.
unsigned long takeSystemFocus (void* window);

// Moves the system's keyboard focus back to where it was before takeSystemFocus, while it is
// still on the window (the user may have moved it elsewhere since).
void giveSystemFocusBack (void* window, unsigned long previous);
} // namespace quarlow::ui::hosting
