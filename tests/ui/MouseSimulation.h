/*
 * Calls a component's mouse handlers directly with hand-built events, so no hit testing or message
 * loop takes part. The press point stored by down() goes into later drags and the release, so a
 * gesture has to begin with down() for its drag distances to be right.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::test
{
// Builds the mouse events that a component receives, so gestures can be driven without a display.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      juce::Point<float> downPosition = {}, int clicks = 1, bool dragged = false)
{
    // One timestamp serves as both event and press time, so the press length reads as zero.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, downPosition, now, clicks, dragged);
}

// A press, drags through the given points, and a release, as the framework delivers them.
struct MouseDriver
{
    explicit MouseDriver (juce::Component& c, juce::ModifierKeys pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                          juce::ModifierKeys held = {})
        : component (c), buttons (pressed), extra (held)
    {
    }

    // Held by reference, so the component must outlive the driver.
    juce::Component& component;
    juce::ModifierKeys buttons;
    juce::ModifierKeys extra;
    juce::Point<float> downAt;

    // Merges both flag sets: a left button with shift held reports both during press and drag.
    juce::ModifierKeys mods() const { return juce::ModifierKeys (buttons.getRawFlags() | extra.getRawFlags()); }

    void down (juce::Point<float> p)
    {
        downAt = p;
        component.mouseDown (mouseEventAt (component, p, mods(), p));
    }
    void drag (juce::Point<float> p) { component.mouseDrag (mouseEventAt (component, p, mods(), downAt, 1, true)); }
    // Passes only the held keys, since the pressed button no longer counts on release.
    void up (juce::Point<float> p) { component.mouseUp (mouseEventAt (component, p, extra, downAt)); }
    void move (juce::Point<float> p) { component.mouseMove (mouseEventAt (component, p, extra, p)); }
    void exit (juce::Point<float> p) { component.mouseExit (mouseEventAt (component, p, extra, p)); }

    void click (juce::Point<float> p)
    {
        down (p);
        up (p);
    }
};
} // namespace quarlow::test
