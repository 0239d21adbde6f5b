#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::widgets
{
// The oscillator card's rectangles: header, right column, SHAPE box, LVL box, wave view, wave strip, scrub row.
struct OscCardLayout
{
    enum Index { header = 0, rightColumn, shapeBox, levelBox, waveView, waveStrip, scrubRow };
    std::array<juce::Rectangle<int>, 7> rects;
};

OscCardLayout layoutOscCard (juce::Rectangle<int> bounds);
} // namespace quarlow::ui::widgets
