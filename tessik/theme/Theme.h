#pragma once

#include "SurfaceStyle.h"
#include "ThemeRoles.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace tessik::theme
{
// A theme: identity, dark/light flag, colour roles, shadow levels and surface styles. The maps
// may be partial; colour and surface lookups complete them from the built-in theme.
struct Theme
{
    Theme();

    juce::String id;
    juce::String displayName;
    bool isDark = true;
    std::map<ColourRole, juce::Colour> colours;
    std::map<ShadowLevel, ShadowSpec> shadows;
    std::map<SurfaceRole, SurfaceStyle> surfaces;

    // The role's colour, or the built-in one when the map lacks it (transparent black for a
    // value outside the enumeration).
    juce::Colour colour (ColourRole role) const;
    // The role's style, or the built-in one when the map lacks it.
    SurfaceStyle surface (SurfaceRole role) const;
    // The level's shadow, or an empty shadow (no fallback to the built-in theme).
    ShadowSpec shadow (ShadowLevel level) const;

    // Replaces this theme as a whole; on the active theme this is how a theme is published.
    void assign (Theme other);

    // The contrast rules; on the first failure writes its message and returns false.
    bool validateContrast (juce::String* error = nullptr) const;
    bool meetsContrast (ColourRole foreground, ColourRole background, float minimumRatio,
                        juce::String* error = nullptr) const;
};

// The complete built-in theme "tessik.dark".
Theme makeDefaultTheme();

// One shared instance of the built-in theme, built once; lookups fall back to it.
const Theme& builtInTheme();

// The process-wide theme that every painter reads at paint time (message thread only).
Theme& activeTheme();

// The active theme's colour for a role, as painters read it at paint time.
juce::Colour activeColour (ColourRole role);
} // namespace tessik::theme
