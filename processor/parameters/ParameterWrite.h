#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

namespace quarlow
{
// Sets a parameter so that the host, the parameter tree, its listeners and the saved state all
// take the value, even when the tree's raw value already holds it (written on the audio thread
// or restored directly): the tree reports only changes of its raw value, so that is first
// moved by an inaudible amount. No gesture is opened.
void writeParameterThroughTree (juce::RangedAudioParameter& parameter, std::atomic<float>* rawValue,
                                float normalisedValue);

// Tells the parameter tree, its listeners and the host about the value the parameter holds now,
// set earlier on the audio thread (with its raw value) without notifying anyone. The value itself
// is not set again, so a newer one written meanwhile by the audio thread is kept.
void announceParameterValue (juce::RangedAudioParameter& parameter, std::atomic<float>* rawValue);
} // namespace quarlow
