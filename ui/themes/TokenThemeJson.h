#pragma once

#include "TokenSet.h"

#include <optional>

namespace quarlow::ui
{
// A colour text of a token theme file: trimmed, one leading "#" dropped, then six digits
// RRGGBB (opaque) or eight AARRGGBB, read leniently (characters that are not hex digits are
// skipped). Any other length is no colour.
std::optional<juce::Colour> readTokenColour (const juce::var& value);

// The file's sections over the defaults (the dark variant of the built-in "dark" theme).
TokenSet readTokenSet (const juce::var& json);

// Reads and validates a token theme and, when it passes, writes it into the tokens. On a
// rejection the tokens are untouched and the error (when asked for) says why.
bool applyTokenThemeJson (const juce::var& json, juce::String* error = nullptr);
} // namespace quarlow::ui
