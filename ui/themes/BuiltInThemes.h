#pragma once

#include "TokenSet.h"

namespace quarlow::ui
{
struct BuiltInTheme
{
    const char* id;
    const char* displayName;
    PackedTokenSet dark;
    PackedTokenSet light;
};

constexpr int numBuiltInThemes = 6;

// "dark" (Quarlow), "candyShell", "phaseMatrix", "puttyTerminal", "graphiteBloom", "vorneBox".
extern const std::array<BuiltInTheme, numBuiltInThemes> builtInThemes;

// The row of an id (exact case); "untitled" is row 0; null for any other id.
const BuiltInTheme* findBuiltInTheme (const juce::String& id);

// Writes the variant of the theme into the tokens; false (nothing written) for an unknown id.
bool applyBuiltInTheme (const juce::String& id, bool dark);
} // namespace quarlow::ui
