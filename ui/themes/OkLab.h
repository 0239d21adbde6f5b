#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui
{
// A colour in the OKLab space (single precision, standard sRGB transfer curves).
struct OkLab
{
    float L = 0.0f, a = 0.0f, b = 0.0f;
};

OkLab toOkLab (juce::Colour colour);
// Back to an opaque colour: each sRGB channel clamped to 0..1 and rounded to the nearest byte.
juce::Colour fromOkLab (OkLab lab);

// Euclidean distance of two colours in OKLab (alpha ignored).
float perceptualDistance (juce::Colour a, juce::Colour b);
} // namespace quarlow::ui
