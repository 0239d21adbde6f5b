/*
 * Converts between theme colour text and colours. Both parsers normalise the text the same way;
 * the opaque one only checks the length first and then hands over to parseThemeColour.
 */
#include "ColourText.h"

namespace tessik::theme
{
namespace
{
juce::String normalisedDigits (const juce::String& text)
{
    auto digits = text.trim();
    // Only one "#" is removed: "##123456" keeps seven characters and is refused by the length
    // check.
    if (digits.startsWithChar ('#'))
        digits = digits.substring (1);
    return digits;
}

bool isHexDigits (const juce::String& digits)
{
    return digits.isNotEmpty() && digits.containsOnly ("0123456789abcdefABCDEF");
}
} // namespace

std::optional<juce::Colour> parseThemeColour (const juce::String& text)
{
    const auto digits = normalisedDigits (text);
    if ((digits.length() != 6 && digits.length() != 8) || ! isHexDigits (digits))
        return std::nullopt;

    // The digits are checked beforehand because getHexValue32 skips characters that are not
    // hexadecimal.
    const auto value = static_cast<juce::uint32> (digits.getHexValue32());
    if (digits.length() == 6)
        return juce::Colour ((juce::uint8) (value >> 16), (juce::uint8) (value >> 8), (juce::uint8) value);

    // "11223380" gives red 0x11, green 0x22, blue 0x33 and alpha 0x80.
    return juce::Colour ((juce::uint8) (value >> 24), (juce::uint8) (value >> 16), (juce::uint8) (value >> 8),
                         (juce::uint8) value);
}

std::optional<juce::Colour> parseOpaqueThemeColour (const juce::String& text)
{
    if (normalisedDigits (text).length() != 6)
        return std::nullopt;
    return parseThemeColour (text);
}

juce::String toThemeColourText (juce::Colour colour)
{
    // The mask drops the alpha, and the padding restores leading zeros: 0x00000A is written
    // "#00000A".
    return "#" + juce::String::toHexString ((int) (colour.getARGB() & 0xffffffu)).paddedLeft ('0', 6).toUpperCase();
}
} // namespace tessik::theme
