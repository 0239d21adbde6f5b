#pragma once

#include "ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// An on/off button's binding to a parameter: a click is one host gesture, and the button's state
// follows the parameter (on from half its range up; see ParameterBinding for changes made off
// the message thread). Message thread only; the parameter and the button must outlive it.
class ButtonParameterBinding : private juce::Button::Listener
{
public:
    ButtonParameterBinding (juce::RangedAudioParameter& parameter, juce::Button& button, juce::UndoManager* undoManager);
    ~ButtonParameterBinding() override;

private:
    void showValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    ParameterBinding binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonParameterBinding)
};
} // namespace tessik::widgets
