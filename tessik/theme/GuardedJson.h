#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tessik::theme
{
// Deeper than any theme document, shallow enough for every thread stack: the framework's JSON
// parser recurses once per nested array or object.
inline constexpr int maxJsonDepth = 64;

// True when no array or object (outside strings) nests deeper than the limit.
bool jsonNestingWithin (const juce::String& text, int maxDepth = maxJsonDepth);

// The framework's JSON parse, after refusing deeper nesting: such text gives a void value, as
// text that is not JSON does. Every theme text goes through here.
juce::var parseJsonGuarded (const juce::String& text);

// The value of a text that is one JSON value: an object or an array as the framework reads them,
// or a lone string, number, true, false or null. Nothing for text that is no JSON: empty or blank
// text, nesting past the limit, a number past the range of a double (1e999), anything else.
std::optional<juce::var> parseJsonDocument (const juce::String& text);
} // namespace tessik::theme
