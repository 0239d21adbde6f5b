/*
 * Turns a parsed token theme into a full set of colours and writes it to the tokens if it passes
 * validation. Each slot's token name gives the section and key to look up, over a default that
 * stays when the file has nothing usable there. The set is built and checked as a local value, so
 * the tokens change in the last step alone.
 */
#include "TokenThemeJson.h"
#include "BuiltInThemes.h"
#include "PaletteValidation.h"

namespace quarlow::ui
{
namespace
{
// The section and key of a slot's token: "bg.surface2" is key "surface2" of section "bg".
juce::String sectionOf (int slot)
{
    return juce::String (tokenName (tokenForSlot (slot))).upToFirstOccurrenceOf (".", false, false);
}

juce::String keyOf (int slot)
{
    return juce::String (tokenName (tokenForSlot (slot))).fromFirstOccurrenceOf (".", false, false);
}

// A section counts when it is an object; a string or an array under "bg" doesn't.
bool hasTokenSection (const juce::var& json)
{
    // "indicator" alone does not make a token theme.
    for (const char* section : { "bg", "border", "text", "accent", "semantic", "source", "control" })
        if (json[section].getDynamicObject() != nullptr)
            return true;
    return false;
}
} // namespace

std::optional<juce::Colour> readTokenColour (const juce::var& value)
{
    auto text = value.toString().trim();
    if (text.startsWithChar ('#'))
        text = text.substring (1);
    // The length is checked before stray characters are skipped: "12G456" passes as six, then
    // reads as 0x12456 and gives 0xFF012456.
    if (text.length() == 6)
        return juce::Colour (0xff000000u | (juce::uint32) text.getHexValue32());
    if (text.length() == 8)
        return juce::Colour ((juce::uint32) text.getHexValue32());
    return std::nullopt;
}

TokenSet readTokenSet (const juce::var& json)
{
    TokenSet set;
    const auto& defaults = builtInThemes[0].dark;
    for (int i = 0; i < tokenSetSize; ++i)
    {
        // A file with just a "text" section is completed from these defaults, not from the theme
        // now showing.
        set[(size_t) i] = juce::Colour (0xff000000u | defaults[(size_t) i]);
        const auto& section = json[juce::Identifier (sectionOf (i))];
        if (auto* object = section.getDynamicObject())
        {
            const juce::Identifier key (keyOf (i));
            if (object->hasProperty (key))
                if (auto colour = readTokenColour (object->getProperty (key)))
                    set[(size_t) i] = *colour;
        }
    }
    return set;
}

bool applyTokenThemeJson (const juce::var& json, juce::String* error)
{
    const auto fail = [error] (const juce::String& message)
    {
        if (error != nullptr)
            *error = message;
        return false;
    };

    if (json.getDynamicObject() == nullptr)
        return fail ("Theme JSON must be an object.");
    if (! hasTokenSection (json))
        return fail ("Theme JSON must use Quarlow token sections or Tessik theme roles.");

    const auto tokens = readTokenSet (json);
    // The merged set is judged, so a file's colours have to pass together with the defaults that
    // fill its gaps.
    const auto validation = validatePalette (tokens);
    if (! validation.passed)
        return fail (validation.summary);

    writeTokenColours (tokens);
    return true;
}
} // namespace quarlow::ui
