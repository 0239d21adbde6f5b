#pragma once

#include "AsyncParamListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// How the chip reads and writes its parameter.
enum class EnableBinding
{
    onOff,        // on at 0.5 and above; a click writes 1 or 0
    rememberLevel // on above 0; off keeps the level and writes 0, on puts the kept level back (full when none)
};

// The round power chip of a bypassable panel, bound to an on/off parameter: a click writes the
// parameter inside one gesture, and the chip follows the parameter whoever changes it. On means
// enabled (see EnableBinding), or there is no parameter.
class BypassToggleChip : public juce::Button
{
public:
    BypassToggleChip (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& title,
                      const juce::String& description, EnableBinding binding = EnableBinding::onOff);
    ~BypassToggleChip() override;

    const juce::String& getParameterId() const noexcept { return parameterId; }

    // Called on the message thread when the parameter's change reaches the chip.
    std::function<void (bool enabled)> onEnabledChanged;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool parameterIsOn() const;
    void followParameter();

    juce::AudioProcessorValueTreeState* tree;
    juce::String parameterId;
    juce::RangedAudioParameter* parameter;
    EnableBinding binding;
    float rememberedLevel = 1.0f; // normalised
    std::unique_ptr<AsyncParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassToggleChip)
};
} // namespace tessik::widgets
