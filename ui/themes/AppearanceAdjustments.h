#pragma once

#include "ThemeTokens.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui
{
constexpr float minBrightness = -0.1f, maxBrightness = 0.1f;
constexpr float minContrast = 0.8f, maxContrast = 1.2f;

// Shifts the surfaces' perceptual lightness by the brightness and scales the text tokens'
// lightness distance from the shifted bg.surface, as it shows on the ground, by the contrast
// (above 1 only as far as text.primary keeps 4.5 : 1). Every colour keeps its alpha. Accents,
// sources and marks stay. Meant to run on a freshly applied theme: it does not accumulate only
// because the theme is written again first.
void applyAppearanceAdjustments (float brightness, float contrast);

using TokenColours = std::array<juce::Colour, static_cast<size_t> (Token::count)>;

TokenColours currentTokenColours();

// Every token as the theme wrote it before the last adjustment, while the tokens still hold what
// that adjustment made of it; otherwise the tokens as they are. A file written from it and
// applied with the same adjustment gives the same colours: written from the adjusted tokens it
// took the adjustment twice (and at +10 % brightness failed the palette check).
TokenColours tokenColoursBeforeAdjustment();

// The factor by which the text tokens' lightness distance from the (shifted, opaque as shown)
// surface is scaled.
float textContrastFactor (float contrast, juce::Colour textPrimary, juce::Colour surface);
} // namespace quarlow::ui
