/*
 * Wraps slider changes made outside a drag in the slider's own drag start and end notifications,
 * using a scoped object that sends the end on return.
 */
#include "SliderGestureWrite.h"

namespace tessik::widgets
{
void setValueAsGesture (juce::Slider& slider, double newValue, bool sliderDragRunning)
{
    if (sliderDragRunning)
    {
        slider.setValue (newValue, juce::sendNotificationSync);
        return;
    }
    juce::Slider::ScopedDragNotification gesture (slider);
    // Must be synchronous: an asynchronous change would reach the listeners after the gesture had
    // ended.
    slider.setValue (newValue, juce::sendNotificationSync);
}

bool keyPressedAsGesture (juce::Slider& slider, const juce::KeyPress& key)
{
    const bool steps = ! key.getModifiers().isAnyModifierKeyDown()
                       && (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey || key == juce::KeyPress::leftKey
                           || key == juce::KeyPress::rightKey);
    if (! steps)
        return slider.juce::Slider::keyPressed (key);

    juce::Slider::ScopedDragNotification gesture (slider);
    // The qualified call bypasses virtual dispatch, so a slider's keyPressed override can call
    // this function without recursing.
    return slider.juce::Slider::keyPressed (key);
}
} // namespace tessik::widgets
