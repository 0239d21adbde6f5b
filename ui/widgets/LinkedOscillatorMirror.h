#pragma once

#include "tessik/widgets/AsyncParamListener.h"
#include "ui/widgets/UserGestureMarks.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The relation hub's own parameter writes, without a window: while the relation is LINKED, a user's edit of one
// oscillator's setting in this editor is copied to the other oscillator, and the detune is converted into the unit
// the user picks. Changes that are not this editor's user edits (loads, A/B recall, undo, host
// automation from any thread, MIDI learn) are never copied, so a stored sound stays as stored.
class LinkedOscillatorMirror
{
public:
    explicit LinkedOscillatorMirror (QuarlowAudioProcessor& processor);
    ~LinkedOscillatorMirror();

    // Copies the changed setting to the other oscillator when it was a user's edit and the relation is LINKED.
    // Called on the message thread for each delivered change of the twenty oscillator ids.
    void mirrorLinkedChange (const juce::String& parameterId);

    // Converts the detune shown under fromDetuneId (params::osc2Detune or params::osc2DetuneHz) into the unit of the index
    // (0 cents, 1 hertz) when that unit differs; the unit itself is the caller's write.
    void convertDetuneToUnit (const juce::String& fromDetuneId, int unitIndex);

    double realParameterValue (const juce::String& id) const;
    // Maps the value into the parameter's range (snapped, clamped) and writes it inside one change gesture.
    void setRealParameterValue (const juce::String& id, double value);

private:
    juce::AudioProcessorValueTreeState& apvts;
    juce::StringArray oscSyncIds;
    std::unique_ptr<UserGestureMarks> userEdits;
    std::unique_ptr<tessik::widgets::AsyncParamListener> oscSyncListener;

    JUCE_DECLARE_NON_COPYABLE (LinkedOscillatorMirror)
};

// The id of the detune parameter for a unit index: params::osc2Detune for 0 (cents), params::osc2DetuneHz otherwise.
juce::String detuneIdForUnit (int unitIndex);
} // namespace quarlow::ui::widgets
