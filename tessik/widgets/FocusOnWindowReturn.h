#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// Gives a component the keyboard focus, also when its window has lost the system's focus for the
// moment. A popup menu's window holds that focus while the chosen item runs: a panel or page the
// item opens takes the focus, but the window, once the focus comes back to it, hands it to the
// component it remembers, the button that opened the menu, where Space and Return open that menu
// again. That hand-back is sent on to the target. One wait at a time: a later request replaces an
// earlier one, and any other focus change in the window ends it.
void grabFocusOnWindowReturn (juce::Component& target);
} // namespace tessik::widgets
