#pragma once

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::test
{
// A parameter's value as the user reads it.
inline float plainValue (QuarlowAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}
} // namespace quarlow::test
