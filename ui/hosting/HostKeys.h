#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::hosting
{
// Keys that a host hands to the plug-in through the plug-in API instead of the window system
// (VST3's onKeyDown and onKeyUp): the character, the API's virtual key code (0 for a plain
// character) and its modifier bits.
namespace host_key
{
// The API's virtual key codes that name keys the editor uses.
enum VirtualKey : int
{
    backspace = 1, tab = 2, returnKey = 4, escape = 6, space = 7, end = 9, home = 10,
    left = 11, up = 12, right = 13, down = 14, pageUp = 15, pageDown = 16, enter = 19,
    insert = 21, deleteKey = 22, numpad0 = 24, numpad9 = 33, multiply = 34, add = 35,
    subtract = 37, decimal = 38, divide = 39, f1 = 40, f12 = 51
};

// The modifier bits: Command is Ctrl where there is no Command key; Control is the other one.
enum Modifier : int
{
    shift = 1 << 0,
    alternate = 1 << 1,
    command = 1 << 2,
    control = 1 << 3
};
} // namespace host_key

// The key as the framework's windows would have given it; invalid for a key the editor has no use
// for (a media key, say), which the host then keeps.
juce::KeyPress keyPressFromHost (int character, int virtualKey, int modifiers);

// Hands the key to the window of the given component (the plug-in's content) as if the window
// system had sent it there: the component with the keyboard focus gets it. True when something
// used it; false for a key the host should have (no window, or nothing took it).
bool deliverHostKey (juce::Component* content, int character, int virtualKey, int modifiers, bool isKeyDown);
} // namespace quarlow::ui::hosting
