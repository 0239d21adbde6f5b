#pragma once

#include <juce_core/juce_core.h>

namespace tessik::theme
{
// True when the text is a JSON object with "bgGround", "bgSurface" or "accentPrimary" (the key
// decides, not its value).
bool isThemeV1Json (const juce::String& jsonText);

// Rewrites an unversioned theme as "tessik.theme.v2" JSON on one line. A text that is not a JSON
// object gives an empty string and, when asked for, the error text; success clears the error.
juce::String migrateThemeV1 (const juce::String& jsonText, juce::String* error = nullptr);
} // namespace tessik::theme
