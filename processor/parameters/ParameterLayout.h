#pragma once

#include "parameters/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow
{
// The 365 host-automatable parameters, one per row of the parameter table and in its order,
// which is the order hosts see them in.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A continuous range whose skew puts the geometric mean of start and end at the middle.
juce::NormalisableRange<float> skewedRange (float start, float end);

inline constexpr int numParameters = params::numParameters;
} // namespace quarlow
