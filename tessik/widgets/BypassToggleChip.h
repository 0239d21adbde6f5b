#pragma once

#include "AsyncParamListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// The round power chip of a bypassable panel, bound to an on/off parameter: a click writes the
// parameter inside one gesture, and the chip follows the parameter whoever changes it. On means
// enabled: the parameter is at 0.5 or above, or there is no parameter.
class BypassToggleChip : public juce::Button
{
public:
    BypassToggleChip (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& title,
                      const juce::String& description);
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
    std::unique_ptr<AsyncParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BypassToggleChip)
};
} // namespace tessik::widgets
