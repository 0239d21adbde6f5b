#pragma once

#include "ButtonParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// A lamp-style on/off button, optionally bound to an on/off parameter.
class Toggle : public juce::Button
{
public:
    explicit Toggle (const juce::String& text);
    ~Toggle() override;

    // Binds the toggle to the parameter, replacing any earlier binding.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<ButtonParameterBinding> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Toggle)
};
} // namespace tessik::widgets
