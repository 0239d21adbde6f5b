/*
 * Translates between roles and their JSON keys by scanning the tables in ThemeRoles.h from the
 * top.
 */
#include "ThemeRoles.h"

namespace tessik::theme
{
juce::String colourRoleName (ColourRole role)
{
    for (const auto& entry : colourRoleKeys)
        if (entry.role == role)
            return entry.key;
    return {};
}

juce::String surfaceRoleName (SurfaceRole role)
{
    for (const auto& entry : surfaceRoleKeys)
        if (entry.role == role)
            return entry.key;
    return {};
}

// The match is exact, case included: "Text.Primary" finds nothing.
std::optional<ColourRole> colourRoleFromKey (const juce::String& key)
{
    for (const auto& entry : colourRoleKeys)
        if (key == entry.key)
            return entry.role;
    return std::nullopt;
}

// Shadow keys have no role beside them, so the index is the level: "md" at 2.
std::optional<ShadowLevel> shadowLevelFromKey (const juce::String& key)
{
    for (int i = 0; i < numShadowLevels; ++i)
        if (key == shadowLevelKeys[(size_t) i])
            return static_cast<ShadowLevel> (i);
    return std::nullopt;
}
} // namespace tessik::theme
