#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::primitives
{
// The power symbol inside a round button's disc r: an arc open at the top and a vertical stroke through the gap.
juce::Path powerGlyphPath (juce::Rectangle<float> r);
} // namespace quarlow::ui::primitives
