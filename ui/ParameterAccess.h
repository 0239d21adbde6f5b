#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::ui
{
// Reads and writes of single parameters by id for the editor. Every write is one host gesture;
// an id that names no parameter reads as -1 (choices) or 0 (values) and is never written.
// Message thread only.

// The current index of a choice parameter; -1 when the id names no choice parameter.
int choiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// The parameter's value in its own units; 0 when there is no such parameter.
float getParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// The value exactly as the sound holds it, with no round trip through the normalised range (a
// power switch compares it with its off level); 0 when there is no such parameter. A change from
// any thread is seen at once, before the controls bound to the parameter take it.
float rawParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id);

// Sets a choice of at least two entries to index; nothing when it already holds it.
void setChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& id, int index);

// Sets the parameter to the nearest legal value, also when it holds it already.
void setParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value);
} // namespace quarlow::ui
