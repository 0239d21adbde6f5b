#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::dsp
{
// Where the voice finds its parameters: raw values and ranges by id. Abstract so that a test
// harness can drive the voice without a processor.
class VoiceParameterSource
{
public:
    virtual ~VoiceParameterSource() = default;

    // The live raw value of the parameter, or null when no parameter has that id.
    virtual std::atomic<float>* getRawParameterValue (juce::StringRef parameterId) const = 0;

    // A copy of the parameter's range, or the fallback unchanged when no parameter has that id.
    virtual juce::NormalisableRange<float> getParameterRange (juce::StringRef parameterId,
                                                              juce::NormalisableRange<float> fallback) const = 0;
};

class ApvtsVoiceParameterSource final : public VoiceParameterSource
{
public:
    explicit ApvtsVoiceParameterSource (juce::AudioProcessorValueTreeState& tree) : apvts (tree) {}

    std::atomic<float>* getRawParameterValue (juce::StringRef parameterId) const override
    {
        return apvts.getRawParameterValue (parameterId);
    }

    juce::NormalisableRange<float> getParameterRange (juce::StringRef parameterId,
                                                      juce::NormalisableRange<float> fallback) const override
    {
        if (auto* parameter = apvts.getParameter (parameterId))
            return parameter->getNormalisableRange();
        return fallback;
    }

private:
    juce::AudioProcessorValueTreeState& apvts;
};
} // namespace quarlow::dsp
