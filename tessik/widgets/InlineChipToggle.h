#pragma once

#include "ButtonParameterBinding.h"
#include "ChipPainting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tessik::widgets
{
// An on/off chip with a small switch; clicking toggles it.
class InlineChipToggle : public juce::Button
{
public:
    explicit InlineChipToggle (juce::String label);
    ~InlineChipToggle() override;

    // An id that names no parameter of the tree leaves the chip as it is.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    void setTextStyle (tessik::type::TextStyle style);

    // What the chip hands to the painter for these button states.
    ChipPaintSpec paintSpec (bool highlighted, bool down) const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String label;
    std::function<juce::String (bool)> valueText;
    tessik::type::TextStyle valueTextStyle = tessik::type::style::value;
    std::unique_ptr<ButtonParameterBinding> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineChipToggle)
};
} // namespace tessik::widgets
