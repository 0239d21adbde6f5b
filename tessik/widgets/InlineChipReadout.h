#pragma once

#include "ChipPainting.h"

#include <functional>

namespace tessik::widgets
{
// A read-only label and value chip (text only); clicks pass through to what lies beneath.
class InlineChipReadout : public juce::Component
{
public:
    explicit InlineChipReadout (juce::String label);

    void setLabel (juce::String label);
    void setValueText (juce::String text);
    void setValueColour (juce::Colour colour);
    // The value's colour asked for at each paint, so that it follows the theme.
    void setValueColour (std::function<juce::Colour()> colourOfValue);
    void setTextStyle (tessik::type::TextStyle style);

    const juce::String& getValueText() const noexcept { return valueText; }
    juce::Colour getValueColour() const { return valueColour ? valueColour() : juce::Colour(); }

    void paint (juce::Graphics& g) override;

private:
    juce::String label;
    juce::String valueText;
    std::function<juce::Colour()> valueColour;
    tessik::type::TextStyle valueTextStyle = tessik::type::style::value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineChipReadout)
};
} // namespace tessik::widgets
