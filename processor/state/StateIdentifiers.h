#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The names of the saved sound's tree, made once: an identifier made from text looks the text up
// in the framework's shared pool under its lock, and a load reads them thousands of times.
namespace quarlow::state_ids
{
inline const juce::Identifier sound { "PARAMS" }; // the root: the parameter tree's own type
inline const juce::Identifier param { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
inline const juce::Identifier midiLearn { "MIDILEARN" };
inline const juce::Identifier map { "MAP" };
inline const juce::Identifier cc { "cc" };
inline const juce::Identifier mappedParam { "param" };
inline const juce::Identifier uiState { "UISTATE" };
inline const juce::Identifier presetName { "presetName" };
inline const juce::Identifier presetSource { "presetSource" };
inline const juce::Identifier presetDirty { "presetDirty" };
inline const juce::Identifier activeView { "activeView" };
inline const juce::Identifier canvasDisclosure { "canvasDisclosure" };
} // namespace quarlow::state_ids
