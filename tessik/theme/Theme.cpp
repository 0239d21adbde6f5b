/*
 * Answers theme lookups from the theme's own maps first, with colours and surfaces falling back to
 * a shared built-in theme.
 */
#include "Theme.h"

namespace tessik::theme
{
Theme::Theme() : id ("tessik.dark"), displayName ("Tessik Dark") {}

juce::Colour Theme::colour (ColourRole role) const
{
    if (auto it = colours.find (role); it != colours.end())
        return it->second;
    if (! isValidRole (role))
        return juce::Colours::transparentBlack;
    // Throws when the built-in theme lacks the role, so makeDefaultTheme must fill in every valid
    // role.
    return builtInTheme().colours.at (role);
}

SurfaceStyle Theme::surface (SurfaceRole role) const
{
    if (auto it = surfaces.find (role); it != surfaces.end())
        return it->second;
    if (! isValidRole (role))
        return {};
    return builtInTheme().surfaces.at (role);
}

ShadowSpec Theme::shadow (ShadowLevel level) const
{
    if (auto it = shadows.find (level); it != shadows.end())
        return it->second;
    return { juce::Colours::transparentBlack, 0, 0, 0, 0.0f };
}

void Theme::assign (Theme other)
{
    *this = std::move (other);
}

const Theme& builtInTheme()
{
    static const Theme theme = makeDefaultTheme();
    return theme;
}

Theme& activeTheme()
{
    // A separate instance from builtInTheme, so assigning a new active theme leaves the fallback
    // values intact.
    static Theme theme = makeDefaultTheme();
    return theme;
}

juce::Colour activeColour (ColourRole role) { return activeTheme().colour (role); }
} // namespace tessik::theme
