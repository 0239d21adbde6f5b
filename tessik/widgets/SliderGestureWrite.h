#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// Sets a slider's value from a click, a menu, a paste or typed text as one complete edit: the
// slider's drag start and end notifications wrap the synchronous change, so a parameter
// attachment records it in a host gesture (outside a drag the framework sends none). While the
// slider's own drag runs (a typed value committed by the press that started it, say) that
// drag's gesture already covers the change, and no second one is nested inside it.
void setValueAsGesture (juce::Slider& slider, double newValue, bool sliderDragRunning = false);

// The framework slider's arrow-key step, wrapped the same way; other keys pass through as they are.
bool keyPressedAsGesture (juce::Slider& slider, const juce::KeyPress& key);
} // namespace tessik::widgets
