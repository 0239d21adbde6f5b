#pragma once

#include "ParameterChangePump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace tessik::widgets
{
// The link between one parameter and the control that shows and edits it, in place of the
// framework's attachment. Edits go to the parameter as host gestures (the tree's undo manager
// starting a new step for each). A change of the parameter updates the control: at once when made
// on the message thread, and otherwise, the audio thread of a host's automation included, by
// raising a flag only (no lock, no allocation, no message), which the message thread delivers
// with the parameter's latest value.
// Create, use and destroy it on the message thread; the parameter must outlive it.
class ParameterBinding : private juce::AudioProcessorParameter::Listener
{
public:
    // updateControl receives the parameter's value in its own range.
    ParameterBinding (juce::RangedAudioParameter& parameter, std::function<void (float)> updateControl,
                      juce::UndoManager* undoManager = nullptr);
    ~ParameterBinding() override;

    // Shows the parameter's current value on the control; call once the control is set up.
    void sendInitialUpdate();

    // Edits from the control, values in the parameter's own range. A value equal to the
    // parameter's is no edit.
    void setValueAsCompleteGesture (float newValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newValue);
    void endGesture();

    juce::RangedAudioParameter& getParameter() const noexcept { return parameter; }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void update (float normalisedValue);

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* undoManager;
    std::function<void (float)> updateControl;
    std::shared_ptr<PendingParameterChanges> pending;

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};
} // namespace tessik::widgets
