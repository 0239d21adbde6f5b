/*
 * Turns theme JSON into a Theme by laying the document's values over the default theme, and
 * reports the first reason to refuse it. parseThemeJson picks a reader by the schema text, and
 * both readers share readTheme, which takes colours first, then surface styles, and checks
 * contrast on the finished theme. Version 2 insists on a colors object and version 3 does not. Bad
 * colours stop the reading with an error, while unusable surface values fall back to what the
 * style already had.
 */
#include "ThemeJson.h"
#include "ColourText.h"
#include "GuardedJson.h"

#include <cmath>

namespace tessik::theme
{
namespace
{
enum class SchemaVersion
{
    v2,
    v3
};

// A missing key reads as empty text, so it takes the fallback just as a value of blanks does.
juce::String trimmedOr (const juce::var& value, const char* fallback)
{
    const auto text = value.toString().trim();
    return text.isEmpty() ? juce::String (fallback) : text;
}

// Colours in role order; stops at the first invalid value with its message.
bool readColours (Theme& theme, const juce::var& colours, SchemaVersion version, juce::String& error)
{
    for (const auto& entry : colourRoleKeys)
    {
        auto text = colours[entry.key].toString();
        if (text.isEmpty())
        {
            // Version 3 keeps the colour the theme started with. Version 2 takes the built-in
            // theme's colour as text and sends it through the same parser as a written one.
            if (version == SchemaVersion::v3)
                continue;
            text = toThemeColourText (builtInTheme().colour (entry.role));
        }

        const auto colour = parseThemeColour (text);
        if (! colour.has_value())
        {
            error = (version == SchemaVersion::v3 ? "Invalid colour role: " : "Missing or invalid colour role: ")
                    + juce::String (entry.key);
            // Colours stored before the bad one stay in the theme, so after a failure it is a
            // mixture of document and defaults.
            return false;
        }
        theme.colours[entry.role] = *colour;
    }
    return true;
}

void readSurfaces (Theme& theme, const juce::var& surfaces)
{
    for (const auto& entry : surfaceRoleKeys)
    {
        const auto& value = surfaces[entry.key];
        if (value.isVoid() || value.isUndefined())
            continue;
        // The theme's present style serves as the base, so a document may give a few keys of a
        // style and keep the rest.
        theme.surfaces[entry.role] = readSurfaceStyle (value, theme.surface (entry.role));
    }
}

ThemeParseResult readTheme (const juce::String& jsonText, SchemaVersion version)
{
    const auto json = parseJsonGuarded (jsonText);
    if (json.getDynamicObject() == nullptr)
        return { Theme(), version == SchemaVersion::v3 ? "Theme v3 must be a JSON object." : "Theme v2 must be a JSON object." };

    ThemeParseResult result { makeDefaultTheme(), {} };
    auto& theme = result.theme;
    theme.id = trimmedOr (json["id"], "custom");
    theme.displayName = trimmedOr (json["displayName"], "Custom");
    // Anything but exactly "light", a missing variant included, makes the theme dark.
    theme.isDark = json["variant"].toString() != "light";

    const auto& colours = json["colors"];
    const bool hasColours = colours.getDynamicObject() != nullptr;
    if (version == SchemaVersion::v2 && ! hasColours)
    {
        result.error = "Theme v2 requires a colors object.";
        return result;
    }
    if (hasColours && ! readColours (theme, colours, version, result.error))
        return result;

    if (const auto& surfaces = json["surfaces"]; surfaces.getDynamicObject() != nullptr)
        readSurfaces (theme, surfaces);

    // Has to come after the surfaces, since their fills choose the backgrounds to be measured. The
    // returned flag is not needed: result.error is still empty here and gets its text on a
    // refusal.
    theme.validateContrast (&result.error);
    return result;
}

void readNumber (const juce::DynamicObject& object, const char* key, float& field)
{
    if (! object.hasProperty (key))
        return;
    const auto number = static_cast<double> (object.getProperty (key));
    // A NaN must not reach the field: it compares false with both limits and would pass through
    // the jlimit calls in readSurfaceStyle.
    if (std::isfinite (number))
        field = static_cast<float> (number);
}

// An unknown role key leaves the field as it was and raises no error.
void readRole (const juce::DynamicObject& object, const char* key, ColourRole& field)
{
    if (object.hasProperty (key))
        if (auto role = colourRoleFromKey (object.getProperty (key).toString()))
            field = *role;
}
} // namespace

// This parse serves to read the schema; the chosen reader parses the text again. A document with
// no schema goes to the version 2 reader, so its errors speak of v2.
ThemeParseResult parseThemeJson (const juce::String& jsonText)
{
    const auto json = parseJsonGuarded (jsonText);
    if (json.getDynamicObject() == nullptr)
        return { Theme(), "Theme must be a JSON object." };

    return json["schema"].toString() == "tessik.theme.v3" ? readThemeV3 (jsonText) : readThemeV2 (jsonText);
}

ThemeParseResult readThemeV2 (const juce::String& jsonText)
{
    return readTheme (jsonText, SchemaVersion::v2);
}

ThemeParseResult readThemeV3 (const juce::String& jsonText)
{
    return readTheme (jsonText, SchemaVersion::v3);
}

SurfaceStyle readSurfaceStyle (const juce::var& value, const SurfaceStyle& base)
{
    auto* object = value.getDynamicObject();
    if (object == nullptr)
        return base;

    auto style = base;
    readRole (*object, "fill", style.fill);
    readRole (*object, "border", style.border);
    if (object->hasProperty ("shadow"))
        if (auto level = shadowLevelFromKey (object->getProperty ("shadow").toString()))
            style.shadow = *level;

    readNumber (*object, "radius", style.radius);
    readNumber (*object, "stroke", style.stroke);
    readNumber (*object, "topLift", style.topLift);
    readNumber (*object, "bottomShade", style.bottomShade);
    readNumber (*object, "midPoint", style.midPoint);
    readNumber (*object, "highlightAlpha", style.highlightAlpha);
    if (object->hasProperty ("recessed"))
        style.recessed = static_cast<bool> (object->getProperty ("recessed"));

    // Clamping comes after the keys are applied, so it covers numbers inherited from the base as
    // well. A radius of 50 becomes 32, and a midPoint of 0 becomes 0.05, which keeps it off both
    // ends.
    style.radius = juce::jlimit (0.0f, 32.0f, style.radius);
    style.stroke = juce::jlimit (0.0f, 4.0f, style.stroke);
    style.topLift = juce::jlimit (0.0f, 0.2f, style.topLift);
    style.bottomShade = juce::jlimit (0.0f, 0.4f, style.bottomShade);
    style.midPoint = juce::jlimit (0.05f, 0.95f, style.midPoint);
    style.highlightAlpha = juce::jlimit (0.0f, 0.6f, style.highlightAlpha);
    return style;
}
} // namespace tessik::theme
