/*
 * Recognises flat, unversioned theme documents by their keys and rewrites them as version 2 JSON.
 * migrateThemeV1 lays the colours it can read over the default theme, following the v1Keys table,
 * and then writes the theme's roles out under their present keys. The schema it writes makes
 * parseThemeJson choose the version 2 reader, and contrast is not checked until then.
 */
#include "ThemeV1.h"
#include "ColourText.h"
#include "GuardedJson.h"
#include "Theme.h"

namespace tessik::theme
{
namespace
{
struct V1Key
{
    const char* key;
    ColourRole role;
    // Set for a key whose colour feeds two roles: accentModRing fills both accentSecondary and
    // accentModRing.
    std::optional<ColourRole> secondRole;
};

const V1Key v1Keys[] = {
    { "bgGround", ColourRole::surfaceBase, std::nullopt },
    { "bgSurface", ColourRole::surfaceRaised, std::nullopt },
    { "bgSurface2", ColourRole::surfaceOverlay, std::nullopt },
    { "bgPanel", ColourRole::surfacePanel, std::nullopt },
    { "borderHair", ColourRole::borderSubtle, std::nullopt },
    { "borderFocus", ColourRole::borderFocus, std::nullopt },
    { "textPrimary", ColourRole::textPrimary, std::nullopt },
    { "textTertiary", ColourRole::textMuted, std::nullopt },
    { "textDisabled", ColourRole::textDisabled, std::nullopt },
    { "accentPrimary", ColourRole::accentPrimary, std::nullopt },
    { "accentDisplay", ColourRole::accentDisplay, std::nullopt },
    { "accentPrimaryText", ColourRole::accentPrimaryText, std::nullopt },
    { "accentBrand", ColourRole::accentBrand, std::nullopt },
    { "accentModRing", ColourRole::accentSecondary, ColourRole::accentModRing },
    { "accentSelection", ColourRole::accentSelection, std::nullopt },
    { "accentEmber", ColourRole::accentEmber, std::nullopt },
    { "accentLive", ColourRole::accentLive, std::nullopt },
    { "semanticWarn", ColourRole::semanticWarn, std::nullopt },
    { "semanticError", ColourRole::semanticError, std::nullopt },
};

// Unlike trimmedOr in ThemeJson.cpp this does not trim, so a name made of blanks is kept here.
juce::String textOr (const juce::var& value, const char* fallback)
{
    const auto text = value.toString();
    return text.isEmpty() ? juce::String (fallback) : text;
}
} // namespace

bool isThemeV1Json (const juce::String& jsonText)
{
    const auto json = parseJsonGuarded (jsonText);
    auto* object = json.getDynamicObject();
    return object != nullptr
           && (object->hasProperty ("bgGround") || object->hasProperty ("bgSurface") || object->hasProperty ("accentPrimary"));
}

juce::String migrateThemeV1 (const juce::String& jsonText, juce::String* error)
{
    const auto json = parseJsonGuarded (jsonText);
    if (json.getDynamicObject() == nullptr)
    {
        if (error != nullptr)
            *error = "Theme v1 must be a JSON object.";
        return {};
    }
    if (error != nullptr)
        error->clear();

    auto theme = makeDefaultTheme();
    for (const auto& entry : v1Keys)
    {
        // A key that yields no colour leaves the default in place, so a single bad value does not
        // fail the migration.
        if (const auto colour = parseOpaqueThemeColour (json[entry.key].toString()))
        {
            theme.colours[entry.role] = *colour;
            if (entry.secondRole.has_value())
                theme.colours[*entry.secondRole] = *colour;
        }
    }

    // The raw pointer is reference counted and passes to the juce::var made from it below, which
    // frees it; it must not be deleted here.
    auto* colours = new juce::DynamicObject();
    for (const auto& entry : colourRoleKeys)
        if (entry.role != ColourRole::surfaceLifted)
            colours->setProperty (entry.key, toThemeColourText (theme.colour (entry.role)));

    auto* migrated = new juce::DynamicObject();
    migrated->setProperty ("schema", "tessik.theme.v2");
    migrated->setProperty ("id", textOr (json["id"], "migrated"));
    migrated->setProperty ("displayName", textOr (json["displayName"], "Migrated Theme"));
    // The variant is fixed and not taken from the old document, so a migrated theme reads back as
    // dark.
    migrated->setProperty ("variant", "dark");
    migrated->setProperty ("colors", juce::var (colours));

    return juce::JSON::toString (juce::var (migrated), true, 15);
}
} // namespace tessik::theme
