#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::theme
{
// WCAG 2 relative luminance of the colour's red, green and blue (alpha ignored).
float relativeLuminance (juce::Colour colour);

// WCAG 2 contrast ratio of two colours, 1 to 21.
float contrastRatio (juce::Colour a, juce::Colour b);

// The contrast of a foreground as it shows when drawn over the background: a translucent one
// mixes with what is behind it, and a transparent one shows nothing (ratio 1).
float contrastOver (juce::Colour foreground, juce::Colour background);
} // namespace tessik::theme
