/*
 * Builds the template by walking the tokens in enum order and splitting each name at its first
 * dot, so "bg.surface" becomes the key "surface" inside the section "bg", which is created when
 * its first token turns up.
 */
#include "CustomThemeTemplate.h"
#include "AppearanceAdjustments.h"

namespace quarlow::ui
{
juce::String customThemeTemplate()
{
    auto* root = new juce::DynamicObject();
    // The var holds a counted reference to the object, so nothing here is deleted by hand.
    juce::var document (root);
    root->setProperty ("name", "Custom");

    // The theme's own colours: imported, the file gets the brightness and contrast once.
    const auto colours = tokenColoursBeforeAdjustment();
    for (int i = 0; i < static_cast<int> (Token::count); ++i)
    {
        const auto t = static_cast<Token> (i);
        const juce::String name (tokenName (t));
        const auto section = name.upToFirstOccurrenceOf (".", false, false);

        auto sectionValue = root->getProperty (section);
        if (sectionValue.getDynamicObject() == nullptr)
        {
            sectionValue = new juce::DynamicObject();
            root->setProperty (section, sectionValue);
        }
        const auto rgb = colours[(size_t) i].getARGB() & 0x00ffffffu;
        // Padding restores leading zeros: 0x000a0b prints as "a0b" and is stored as "#000a0b".
        sectionValue.getDynamicObject()->setProperty (name.fromFirstOccurrenceOf (".", false, false),
                                                      "#" + juce::String::toHexString ((int) rgb).paddedLeft ('0', 6));
    }
    return juce::JSON::toString (document, true, 15);
}
} // namespace quarlow::ui
