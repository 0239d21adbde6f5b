#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// The rate taken for a display that reports none.
constexpr double assumedRefreshHz = 60.0;

// Gives each display without a usable refresh rate (none, zero or not a number: virtual displays
// such as a virtual frame buffer or a remote desktop) the assumed rate. The framework would tick
// every window on such a display at 100 Hz, and the editor's frame clock with it, waking the
// process more often than any animation needs.
void fillMissingRefreshRates (juce::Array<juce::Displays::Display>& displays);

// The same for the desktop's displays, before a window opens on one of them.
void fillMissingDesktopRefreshRates();
} // namespace quarlow::ui
