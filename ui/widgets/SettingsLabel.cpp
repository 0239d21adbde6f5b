/*
 * Applies the shared look of the settings texts in one call, finding the theme tag from the colour
 * value, so callers need not name a token.
 */
#include "SettingsLabel.h"
#include "ui/ComponentProperties.h"
#include "ui/themes/TokenLookup.h"

namespace quarlow::ui::widgets
{
void styleSettingsLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    // A colour without a token name leaves the label's properties untouched.
    if (const auto name = themeTokenName (colour); name.isNotEmpty())
        label.getProperties().set (properties::themeLabel, name);
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::topLeft);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace quarlow::ui::widgets
