#include "ThemeContrast.h"
#include "Theme.h"

#include <cmath>

namespace tessik::theme
{
namespace
{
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
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

float contrastOver (juce::Colour foreground, juce::Colour background)
{
    return contrastRatio (background.overlaidWith (foreground), background);
}

bool Theme::meetsContrast (ColourRole foreground, ColourRole background, float minimumRatio, juce::String* error) const
{
    const float ratio = contrastOver (colour (foreground), colour (background));
    if (minimumRatio <= ratio)
        return true;

    if (error != nullptr)
        *error = colourRoleName (foreground) + " on " + colourRoleName (background) + " contrast "
                 + juce::String (ratio, 2) + " below " + juce::String (minimumRatio, 1);
    return false;
}

bool Theme::validateContrast (juce::String* error) const
{
    for (auto background : surfaceColourBackgrounds)
        for (const auto& rule : surfaceColourRules)
            if (! meetsContrast (rule.foreground, background, rule.minimum, error))
                return false;

    for (const auto& entry : surfaceRoleKeys)
        for (const auto& rule : surfaceStyleRules)
            if (! meetsContrast (rule.foreground, surface (entry.role).fill, rule.minimum, error))
                return false;

    return meetsContrast (ColourRole::accentPrimaryText, ColourRole::accentPrimary, 4.5f, error);
}
} // namespace tessik::theme
