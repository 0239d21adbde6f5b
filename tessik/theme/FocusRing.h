#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::theme
{
// The keyboard-focus ring: a 2-pixel border.focus line 1 pixel inside the bounds. Shape 0 is a
// rounded rectangle of the given radius, 1 an ellipse, 2 a pill; any other shape draws nothing.
void paintFocusRing (juce::Graphics& g, const juce::Rectangle<float>& bounds, int shape, float cornerRadius);

// The same, only while the component itself (not a child) has keyboard focus.
void paintFocusRingIfFocused (juce::Graphics& g, const juce::Rectangle<float>& bounds, const juce::Component& component,
                              int shape, float cornerRadius);
} // namespace tessik::theme
