/*
 * Keeps the texts, style and colour source of a chip and turns them into a ChipPaintSpec at each
 * paint, without a surface or hover state.
 */
#include "InlineChipReadout.h"

namespace tessik::widgets
{
InlineChipReadout::InlineChipReadout (juce::String text) : label (std::move (text))
{
    setInterceptsMouseClicks (false, false);
}

// Polled readouts set their texts many times a second: only a change repaints.
void InlineChipReadout::setLabel (juce::String text)
{
    if (text == label)
        return;
    label = std::move (text);
    repaint();
}

void InlineChipReadout::setValueText (juce::String text)
{
    if (text == valueText)
        return;
    valueText = std::move (text);
    repaint();
}

void InlineChipReadout::setValueColour (juce::Colour colour)
{
    // A fixed colour becomes a function that returns it, so paint and getValueColour have one kind
    // of source to ask.
    setValueColour ([colour] { return colour; });
}

void InlineChipReadout::setValueColour (std::function<juce::Colour()> colourOfValue)
{
    // Functions cannot be compared, so unlike the text setters this repaints on each call.
    valueColour = std::move (colourOfValue);
    repaint();
}

void InlineChipReadout::setTextStyle (tessik::type::TextStyle style)
{
    if (style == valueTextStyle)
        return;
    valueTextStyle = style;
    repaint();
}

void InlineChipReadout::paint (juce::Graphics& g)
{
    ChipPaintSpec spec;
    spec.label = label;
    spec.valueText = valueText;
    spec.enabled = true;
    spec.drawSurface = false;
    spec.kind = ChipPaintSpec::readoutChip;
    spec.valueTextStyle = valueTextStyle;
    spec.hasValueColour = static_cast<bool> (valueColour);
    // Asked only when a function is set, as calling an empty std::function throws.
    if (spec.hasValueColour)
        spec.valueColour = valueColour();
    paintChip (g, getLocalBounds(), spec);
}
} // namespace tessik::widgets
