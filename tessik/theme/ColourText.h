#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace tessik::theme
{
// A theme colour written as RRGGBB or RRGGBBAA (alpha last), after trimming white space and
// removing at most one leading "#". Text of another length, or with a character that is not a
// hexadecimal digit, is no colour: reading "#12G456" as some other colour would be silently wrong.
std::optional<juce::Colour> parseThemeColour (const juce::String& text);

// The same, accepting only the six-digit form (the older unversioned themes).
std::optional<juce::Colour> parseOpaqueThemeColour (const juce::String& text);

// "#" followed by six upper-case hexadecimal digits (RRGGBB).
juce::String toThemeColourText (juce::Colour colour);
} // namespace tessik::theme
