/*
 * A plain component that fills itself with a theme colour and shows its own name. The token is
 * stored, not its colour, so each paint looks it up anew.
 */
#include "PlaceholderPanel.h"

#include "TypeScale.h"

namespace quarlow::ui
{
PlaceholderPanel::PlaceholderPanel (const juce::String& partName, Token fillToken) : fill (fillToken)
{
    setName (partName);
    setTitle (partName);
    setWantsKeyboardFocus (true);
}

void PlaceholderPanel::paint (juce::Graphics& g)
{
    // Half a pixel in, so the one-pixel outline lies wholly inside the bounds instead of being cut
    // in half.
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (token (fill));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (token (Token::borderHair));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
    type::drawText (g, type::style::detail, getName(), getLocalBounds(), token (Token::textTertiary), juce::Justification::centred);
}
} // namespace quarlow::ui
