#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tessik::svg_icon
{
// Draws an icon into an area in a colour.
using IconPainter = std::function<void (juce::Graphics&, const juce::Rectangle<float>&, juce::Colour)>;

// A copy of the drawable with its opaque white ink replaced by the colour; null when there is
// nothing to copy. Icons are authored (or normalised when loaded) with opaque white ink.
std::unique_ptr<juce::Drawable> recolouredCopy (const juce::Drawable* drawable, juce::Colour colour);

// The recoloured icon centred in the area reduced by the inset on every side.
void paintIcon (juce::Graphics& g, const juce::Drawable* drawable, juce::Rectangle<float> area, juce::Colour colour,
                float inset);

// A painter that draws the icon at iconSize pixels, centred in whatever area it is given (or
// smaller when the area is). The drawable must outlive the painter.
IconPainter centeredPainter (const juce::Drawable* drawable, int iconSize);
} // namespace tessik::svg_icon
