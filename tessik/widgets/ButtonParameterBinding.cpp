/*
 * Links a button and a parameter both ways: showValue carries the parameter to the button, and
 * buttonClicked carries a click back as one gesture.
 */
#include "ButtonParameterBinding.h"

namespace tessik::widgets
{
ButtonParameterBinding::ButtonParameterBinding (juce::RangedAudioParameter& parameter, juce::Button& b, juce::UndoManager* undoManager)
    : button (b), binding (parameter, [this] (float value) { showValue (value); }, undoManager)
{
    binding.sendInitialUpdate();
    button.addListener (this);
}

ButtonParameterBinding::~ButtonParameterBinding()
{
    button.removeListener (this);
}

void ButtonParameterBinding::showValue (float newValue)
{
    // The synchronous notification reaches buttonClicked inside this scope, where the flag stops
    // it from writing the value back to the parameter.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void ButtonParameterBinding::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        binding.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace tessik::widgets
