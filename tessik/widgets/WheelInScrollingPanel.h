#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets::wheel_in_panel
{
// Inside a scrolling panel (any viewport) the wheel belongs to the panel: a value control there
// takes it only while Ctrl (Command) is held. A plain wheel always scrolls, so a control that
// scrolls under a resting pointer is never moved by a wheel meant for the panel, and the rule
// does not depend on where a gesture began or how long ago the wheel stopped.
bool belongsToPanel (const juce::Component& control, const juce::MouseEvent& e);

// For a control's mouseWheelMove: hands the wheel on towards the panel when it is the panel's and
// answers true; false leaves it to the control.
bool handOnToPanel (juce::Component& control, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);
} // namespace tessik::widgets::wheel_in_panel
