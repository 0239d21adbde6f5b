/*
 * Fixes the vocabulary of a theme: its colour roles, surface styles and shadow levels, and the
 * keys that stand for them in JSON. The enums count up from 0 without gaps, which lets isValidRole
 * test a plain range, and the key tables take their sizes from the count constants. Enum, count
 * and table therefore have to change together.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace tessik::theme
{
// The 22 colour roles every painter asks the theme for.
enum class ColourRole : int
{
    // Values run from 0 to 21. A new role needs numColourRoles raised and a row in colourRoleKeys,
    // or its name comes back empty and the JSON reader passes it by.
    surfaceBase = 0,
    surfaceRaised,
    surfacePanel,
    surfaceOverlay,
    surfaceLifted,
    borderSubtle,
    borderFocus,
    textPrimary,
    textMuted,
    textDisabled,
    accentPrimary,
    accentDisplay,
    accentPrimaryText,
    accentBrand,
    accentSecondary,
    accentSelection,
    accentModRing,
    indicatorModulation,
    accentEmber,
    accentLive,
    semanticWarn,
    semanticError
};

// The 14 named surface styles.
enum class SurfaceRole : int
{
    appCanvas = 0,
    railHeader,
    railFooter,
    card,
    cardRaised,
    control,
    controlActive,
    controlValue,
    controlToggle,
    controlChoice,
    controlCommand,
    displayWell,
    popup,
    overlay
};

// The value doubles as the index into shadowLevelKeys, so the two must keep the same order.
enum class ShadowLevel : int
{
    none = 0,
    sm,
    md,
    lg
};

// These size the tables below. A count larger than the rows written would still compile and leave
// zeroed entries with a null key, while one too small is a compile error.
constexpr int numColourRoles = 22;
constexpr int numSurfaceRoles = 14;
constexpr int numShadowLevels = 4;

// Role and key sit side by side, so lookups compare the role and do not depend on its position in
// the table.
struct ColourRoleKey
{
    ColourRole role;
    const char* key;
};

struct SurfaceRoleKey
{
    SurfaceRole role;
    const char* key;
};

// The JSON keys, in the order in which roles are read, written and checked.
inline constexpr std::array<ColourRoleKey, numColourRoles> colourRoleKeys { {
    { ColourRole::surfaceBase, "surface.base" },
    { ColourRole::surfaceRaised, "surface.raised" },
    { ColourRole::surfacePanel, "surface.panel" },
    { ColourRole::surfaceOverlay, "surface.overlay" },
    { ColourRole::surfaceLifted, "surface.lifted" },
    { ColourRole::borderSubtle, "border.subtle" },
    { ColourRole::borderFocus, "border.focus" },
    { ColourRole::textPrimary, "text.primary" },
    { ColourRole::textMuted, "text.muted" },
    { ColourRole::textDisabled, "text.disabled" },
    { ColourRole::accentPrimary, "accent.primary" },
    { ColourRole::accentDisplay, "accent.display" },
    { ColourRole::accentPrimaryText, "accent.primaryText" },
    { ColourRole::accentBrand, "accent.brand" },
    { ColourRole::accentSecondary, "accent.secondary" },
    { ColourRole::accentSelection, "accent.selection" },
    { ColourRole::accentModRing, "accent.modRing" },
    { ColourRole::indicatorModulation, "indicator.modulation" },
    { ColourRole::accentEmber, "accent.ember" },
    { ColourRole::accentLive, "accent.live" },
    { ColourRole::semanticWarn, "semantic.warn" },
    { ColourRole::semanticError, "semantic.error" },
} };

// A separate namespace from the colour keys: "surface.overlay" is in both.
inline constexpr std::array<SurfaceRoleKey, numSurfaceRoles> surfaceRoleKeys { {
    { SurfaceRole::appCanvas, "app.canvas" },
    { SurfaceRole::railHeader, "rail.header" },
    { SurfaceRole::railFooter, "rail.footer" },
    { SurfaceRole::card, "surface.card" },
    { SurfaceRole::cardRaised, "surface.cardRaised" },
    { SurfaceRole::control, "surface.control" },
    { SurfaceRole::controlActive, "surface.controlActive" },
    { SurfaceRole::controlValue, "control.value" },
    { SurfaceRole::controlToggle, "control.toggle" },
    { SurfaceRole::controlChoice, "control.choice" },
    { SurfaceRole::controlCommand, "control.command" },
    { SurfaceRole::displayWell, "surface.displayWell" },
    { SurfaceRole::popup, "surface.popup" },
    { SurfaceRole::overlay, "surface.overlay" },
} };

inline constexpr std::array<const char*, numShadowLevels> shadowLevelKeys { { "none", "sm", "md", "lg" } };

// A cast can put any int into the enum, hence the test at both ends: -1 and 22 are refused, 0 and
// 21 pass.
constexpr bool isValidRole (ColourRole role) noexcept
{
    return static_cast<int> (role) >= 0 && static_cast<int> (role) < numColourRoles;
}

constexpr bool isValidRole (SurfaceRole role) noexcept
{
    return static_cast<int> (role) >= 0 && static_cast<int> (role) < numSurfaceRoles;
}

// The role's key, or an empty string for a value outside the table.
juce::String colourRoleName (ColourRole role);
// The name alone does not tell the two kinds of role apart, since "surface.overlay" can come from
// either function.
juce::String surfaceRoleName (SurfaceRole role);

// Empty for a key that is not in the table; readRole in ThemeJson.cpp relies on this to keep the
// old value.
std::optional<ColourRole> colourRoleFromKey (const juce::String& key);
std::optional<ShadowLevel> shadowLevelFromKey (const juce::String& key);
} // namespace tessik::theme
