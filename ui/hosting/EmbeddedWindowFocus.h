#pragma once

// The window system's keyboard focus as it concerns a window of the editor embedded in a window
// that another program owns. Window handles are the framework's native handles (X windows). Every
// request on a window that is not the editor's own is made under an error trap: a window that has
// gone in the meantime is passed over, never reported to the host's error handler.
namespace quarlow::ui::hosting
{
// Whether the window sits inside another program's window rather than on the desktop as a window
// of its own (one that a window manager may have framed).
bool isEmbeddedWindow (void* window);

// What the window hears of the keyboard. It never hears of the system's focus coming and going:
// the framework would hand the keyboard to whatever component had it before each time the focus
// came in, and take it from the one the user gave it to each time a host took the focus back. And
// unless it takes keys, a key pressed while the pointer is over it passes on to the host's window
// around it, as if the editor were not there.
void setWindowTakesKeys (void* window, bool takesKeys);

// Whether the system's keyboard focus is on the window or inside it.
bool holdsSystemFocus (void* window);

// Where the system's keyboard focus is now (a window, or the system's "none" or "pointer root").
unsigned long systemFocus();

// Moves the system's keyboard focus to the window.
void takeSystemFocus (void* window);

// While the system's keyboard focus is on the window, moves it to the program that holds the
// editor: to `previous`, when that window still exists and belongs to that program (it is in the
// program's process, or in the top-level window that holds the editor), otherwise to that
// top-level window. Never to another program's window.
void giveSystemFocusToHost (void* window, unsigned long previous);
} // namespace quarlow::ui::hosting
