#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::theme
{
// The accent frame of a field being edited: a glow 2 pixels outside the area, an outline and a
// bar near the top. The colour is semantic.error when invalid, accent.modRing when the given
// colour is fully transparent, else the given colour; active makes every layer stronger.
void paintEditFieldFrame (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool active, bool invalid,
                          float cornerRadius);
} // namespace tessik::theme
