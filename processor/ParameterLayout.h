#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow
{
// The fixed list of the 365 host-automatable parameters, in the order hosts see them.
// Ids, order, kinds, ranges and defaults are a contract with every saved sound.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A continuous range whose skew puts the geometric mean of start and end at the middle.
juce::NormalisableRange<float> skewedRange (float start, float end);

inline constexpr int numParameters = 365;
} // namespace quarlow
