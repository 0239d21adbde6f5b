#pragma once

#include "ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// A combo box's binding to a parameter whose range its items divide evenly, first item at the
// start: a choice is one host gesture, and the selection follows the parameter (see
// ParameterBinding for changes made off the message thread). Message thread only; the
// parameter and the box must outlive it.
class ComboBoxParameterBinding : private juce::ComboBox::Listener
{
public:
    ComboBoxParameterBinding (juce::RangedAudioParameter& parameter, juce::ComboBox& comboBox, juce::UndoManager* undoManager);
    ~ComboBoxParameterBinding() override;

private:
    void showValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    ParameterBinding binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (ComboBoxParameterBinding)
};
} // namespace tessik::widgets
