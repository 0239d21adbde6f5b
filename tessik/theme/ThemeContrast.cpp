/*
 * Measures how well a theme's foreground colours stand out from the backgrounds they are drawn on,
 * and refuses a theme that falls short. validateContrast walks the rule tables and hands each pair
 * to meetsContrast, which turns the background role into the opaque colours it can show as and
 * compares the lowest contrast over them with the minimum. Translucent colours have to be
 * composited before they are compared, because relativeLuminance ignores alpha. Checking stops at
 * the first failure, so an error names a single pair.
 */
#include "ThemeContrast.h"
#include "Theme.h"

#include <cmath>
#include <limits>

namespace tessik::theme
{
namespace
{
// Undoes the sRGB transfer curve. Channels 0 to 10 take the straight part (10 / 255 = 0.0392) and
// 11 upwards the power curve; 128 gives about 0.216.
float linearChannel (juce::uint8 channel)
{
    const float c = static_cast<float> (channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

struct Rule
{
    ColourRole foreground;
    float minimum;
};

// Every colour that has to stand out from the plain surface colours.
const Rule surfaceColourRules[] = {
    { ColourRole::textPrimary, 4.5f },    { ColourRole::textMuted, 4.5f },      { ColourRole::borderSubtle, 2.0f },
    { ColourRole::borderFocus, 3.0f },    { ColourRole::accentPrimary, 3.0f },  { ColourRole::accentDisplay, 3.0f },
    { ColourRole::accentBrand, 3.0f },    { ColourRole::accentSecondary, 3.0f }, { ColourRole::accentModRing, 3.0f },
    { ColourRole::accentEmber, 3.0f },    { ColourRole::accentLive, 3.0f },     { ColourRole::semanticWarn, 3.0f },
    { ColourRole::semanticError, 3.0f },
};

const ColourRole surfaceColourBackgrounds[] = { ColourRole::surfaceBase, ColourRole::surfaceRaised, ColourRole::surfacePanel,
                                                ColourRole::surfaceOverlay, ColourRole::surfaceLifted };

// Text and hairlines on every surface style's fill.
const Rule surfaceStyleRules[] = {
    { ColourRole::textPrimary, 4.5f },
    { ColourRole::textMuted, 4.5f },
    { ColourRole::borderSubtle, 2.0f },
};
} // namespace

float relativeLuminance (juce::Colour colour)
{
    return 0.2126f * linearChannel (colour.getRed()) + 0.7152f * linearChannel (colour.getGreen())
           + 0.0722f * linearChannel (colour.getBlue());
}

float contrastRatio (juce::Colour a, juce::Colour b)
{
    const float la = relativeLuminance (a);
    const float lb = relativeLuminance (b);
    // Taking the larger luminance first makes the order of the arguments irrelevant. White on
    // black gives (1 + 0.05) / (0 + 0.05) = 21, and the 0.05 also keeps black from dividing by
    // zero.
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

float contrastOver (juce::Colour foreground, juce::Colour background)
{
    return contrastRatio (background.overlaidWith (foreground), background);
}

juce::Colour shownOver (juce::Colour colour, juce::Colour opaqueBeneath)
{
    // Forcing the lower colour to full alpha makes the result opaque whatever alpha the caller
    // passes in.
    return opaqueBeneath.withAlpha ((juce::uint8) 0xff).overlaidWith (colour);
}

float lowestContrastOver (juce::Colour foreground, const std::vector<juce::Colour>& backgrounds)
{
    // An empty list leaves this value as the result, which passes any minimum. shownBackground
    // returns one or two colours, so meetsContrast does not meet that case.
    float lowest = std::numeric_limits<float>::max();
    for (const auto& background : backgrounds)
        lowest = juce::jmin (lowest, contrastOver (foreground, background));
    return lowest;
}

juce::String translucentGroundMessage (const juce::String& name, juce::Colour ground)
{
    return name + " alpha " + juce::String (ground.getFloatAlpha(), 3) + " below 1.000";
}

// Members initialise in the order of their declaration, so shownGround has to stay declared before
// shownCard, which is mixed over it.
ShownBackgrounds::ShownBackgrounds (juce::Colour ground, juce::Colour card)
    : shownGround (shownOver (ground, juce::Colours::black)), shownCard (shownOver (card, shownGround))
{
}

std::vector<juce::Colour> ShownBackgrounds::other (juce::Colour background) const
{
    // An opaque background gives the same colour twice; a translucent one differs between ground
    // and card, and the worse of the two decides.
    return { shownOver (background, shownGround), shownOver (background, shownCard) };
}

namespace
{
// The role's colour as it shows behind a foreground: the ground, a card on it (surface.raised),
// or any other role used as a background on either.
std::vector<juce::Colour> shownBackground (const Theme& theme, ColourRole background)
{
    const ShownBackgrounds shown (theme.colour (ColourRole::surfaceBase), theme.colour (ColourRole::surfaceRaised));
    if (background == ColourRole::surfaceBase)
        return shown.ground();
    if (background == ColourRole::surfaceRaised)
        return shown.card();
    return shown.other (theme.colour (background));
}
} // namespace

bool Theme::meetsContrast (ColourRole foreground, ColourRole background, float minimumRatio, juce::String* error) const
{
    // A ratio equal to the minimum passes. The message rounds to two places, so 4.496 is refused
    // as "4.50 below 4.5".
    const float ratio = lowestContrastOver (colour (foreground), shownBackground (*this, background));
    if (minimumRatio <= ratio)
        return true;

    if (error != nullptr)
        *error = colourRoleName (foreground) + " on " + colourRoleName (background) + " contrast "
                 + juce::String (ratio, 2) + " below " + juce::String (minimumRatio, 1);
    return false;
}

// Writes the error on failure and leaves it untouched on success, so a caller that judges by the
// text must pass in an empty string.
bool Theme::validateContrast (juce::String* error) const
{
    // Nothing of the theme lies beneath the ground: what showed through would be the host's.
    if (const auto ground = colour (ColourRole::surfaceBase); ! ground.isOpaque())
    {
        if (error != nullptr)
            *error = translucentGroundMessage (colourRoleName (ColourRole::surfaceBase), ground);
        return false;
    }

    // Opaque disabled text is not measured at all; a translucent one has to keep
    // translucentTextFloor on the five surface colours.
    const bool translucentDisabledText = ! colour (ColourRole::textDisabled).isOpaque();
    for (auto background : surfaceColourBackgrounds)
    {
        for (const auto& rule : surfaceColourRules)
            if (! meetsContrast (rule.foreground, background, rule.minimum, error))
                return false;
        if (translucentDisabledText && ! meetsContrast (ColourRole::textDisabled, background, translucentTextFloor, error))
            return false;
    }

    // A style's fill is itself a colour role and can be any of them, an accent included, so the
    // surface colour checks above do not cover these pairs.
    for (const auto& entry : surfaceRoleKeys)
        for (const auto& rule : surfaceStyleRules)
            if (! meetsContrast (rule.foreground, surface (entry.role).fill, rule.minimum, error))
                return false;

    return meetsContrast (ColourRole::accentPrimaryText, ColourRole::accentPrimary, 4.5f, error);
}
} // namespace tessik::theme
