/*
 * Derives the keyboard's colours from a theme by comparing luminance and contrast, so one set of
 * rules serves light and dark looks. The white and black keys come first, because the out-of-scale
 * and label colours are mixed or chosen from them.
 */
#include "PianoKeyColours.h"
#include "tessik/theme/ThemeContrast.h"

#include <initializer_list>

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;
using tessik::theme::contrastRatio;
using tessik::theme::relativeLuminance;

// The list must not be empty, since its first colour is read at once; on a tie the earlier colour
// stays.
juce::Colour lightest (std::initializer_list<juce::Colour> colours)
{
    auto best = *colours.begin();
    for (auto c : colours)
        if (relativeLuminance (c) > relativeLuminance (best))
            best = c;
    return best;
}

juce::Colour darkest (std::initializer_list<juce::Colour> colours)
{
    auto best = *colours.begin();
    for (auto c : colours)
        if (relativeLuminance (c) < relativeLuminance (best))
            best = c;
    return best;
}

// Of the two key colours, the one that stands out more on the fill.
juce::Colour inkOn (juce::Colour fill, juce::Colour a, juce::Colour b)
{
    return contrastRatio (a, fill) >= contrastRatio (b, fill) ? a : b;
}
} // namespace

PianoKeyColours pianoKeyColours (const tessik::theme::Theme& theme)
{
    const auto panel = theme.colour (ColourRole::surfacePanel);
    const auto base = theme.colour (ColourRole::surfaceBase);
    const auto raised = theme.colour (ColourRole::surfaceRaised);
    const auto text = theme.colour (ColourRole::textPrimary);

    PianoKeyColours c;
    c.whiteKey = lightest ({ panel, base, raised, text });
    // Only the surfaces are darkened first; without that, a dark look's black keys could match its
    // panel.
    c.blackKey = darkest ({ base.darker (0.6f), panel.darker (0.6f), text });
    c.whiteKeyOutOfScale = panel.interpolatedWith (c.whiteKey, 0.5f);
    c.blackKeyOutOfScale = panel.interpolatedWith (c.blackKey, 0.55f);
    c.label = c.blackKey;
    // The ink is chosen at full opacity against the mixed key colour, and made translucent
    // afterwards.
    c.labelOutOfScale = inkOn (c.whiteKeyOutOfScale, c.blackKey, c.whiteKey).withAlpha (0.8f);
    c.litKey = theme.colour (ColourRole::accentPrimary);
    c.litLabel = inkOn (c.litKey, c.blackKey, c.whiteKey);
    return c;
}
} // namespace tessik::widgets
