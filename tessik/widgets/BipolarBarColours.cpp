/*
 * Derives the bar's track and fill by blending theme colours, checking contrast on the blended
 * result.
 */
#include "BipolarBarColours.h"
#include "tessik/theme/ThemeContrast.h"

namespace tessik::widgets
{
BipolarBarColours bipolarBarColours (const tessik::theme::Theme& theme)
{
    using tessik::theme::ColourRole;
    constexpr float fillFloor = 3.0f;

    const auto surface = theme.colour (ColourRole::surfaceOverlay);
    const auto track = surface.overlaidWith (theme.colour (ColourRole::borderSubtle).withMultipliedAlpha (0.25f));
    juce::Colour fill;
    for (const auto role : { ColourRole::accentDisplay, ColourRole::accentPrimary, ColourRole::textPrimary })
    {
        // Blended first, because a translucent role looks different on the track. If no candidate
        // reaches the floor, the last one, textPrimary, stays.
        fill = track.overlaidWith (theme.colour (role));
        if (tessik::theme::contrastRatio (fill, track) >= fillFloor)
            break;
    }
    return { track, fill };
}
} // namespace tessik::widgets
