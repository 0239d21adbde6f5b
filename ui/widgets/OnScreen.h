#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// Whether the component shows on screen, as juce::Component::isShowing answers: visible up to a
// window that is not minimised. Asking the window system about the window is a round trip to
// the display server, which every visualiser tick would repeat many times a second: the answer
// for a window is kept for a second while it shows, a tenth of a second while it is minimised.
bool isOnScreen (const juce::Component& component);
} // namespace quarlow::ui::widgets
