#include "WheelInScrollingPanel.h"

namespace tessik::widgets::wheel_in_panel
{
bool belongsToPanel (const juce::Component& control, const juce::MouseEvent& e)
{
    return ! e.mods.isCommandDown() && control.findParentComponentOfClass<juce::Viewport>() != nullptr;
}

bool handOnToPanel (juce::Component& control, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! belongsToPanel (control, e))
        return false;
    // The component's own handling passes the wheel up to the nearest enabled ancestor, and so on
    // to the viewport, which scrolls.
    control.juce::Component::mouseWheelMove (e, wheel);
    return true;
}
} // namespace tessik::widgets::wheel_in_panel
