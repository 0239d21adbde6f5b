#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow
{
// Whether a text typed for a parameter holds a value for it at all. The framework's text-to-value
// cannot refuse a text, so the synth's parameters answer their current value for a text that
// holds none ("abc", an empty text): a host that sets what it reads back keeps the value. A
// wrapper that can report a refusal asks here first.
class ValueTextCheck
{
public:
    virtual ~ValueTextCheck() = default;
    virtual bool textHoldsValue (const juce::String& text) const = 0;
};

// False only for a parameter of the synth that finds no value in the text; any other parameter
// takes whatever it makes of the text.
bool parameterTakesText (const juce::AudioProcessorParameter& parameter, const juce::String& text);
} // namespace quarlow
