#pragma once

#include "ChipPainting.h"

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
    void setTextStyle (tessik::type::TextStyle style);

    const juce::String& getValueText() const noexcept { return valueText; }
    juce::Colour getValueColour() const noexcept { return valueColour; }

    void paint (juce::Graphics& g) override;

private:
    juce::String label;
    juce::String valueText;
    juce::Colour valueColour;
    bool hasValueColour = false;
    tessik::type::TextStyle valueTextStyle = 6;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineChipReadout)
};
} // namespace tessik::widgets
