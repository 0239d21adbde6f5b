#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::display
{
// The editor lays out one fixed design and only ever shows it at an exact scale of it.
inline constexpr int baseWidth = 1368;
inline constexpr int baseHeight = 904;
inline constexpr float minScale = 0.75f;
inline constexpr float maxScale = 1.5f;

// The scale limited to 0.75..1.5; a value that is no number gives 1.
float clampScale (float scale) noexcept;

// The window size of a (clamped) scale: each side rounded to the nearest pixel, halves to even.
juce::Point<int> sizeForScale (float scale) noexcept;

// The scale a window size stands for: the mean of both sides' factors, clamped.
float scaleForSize (int width, int height) noexcept;

// The largest exact scale whose window fits inside the given size (never below the smallest
// scale), and that window's size: what a host that offers a size may take.
float scaleFittingWithin (int width, int height) noexcept;
juce::Point<int> sizeFittingWithin (int width, int height) noexcept;

// The scale the design shows at in a window of any size. A window of the design's shape (its
// sides rounded) shows it at the window's own scale. A window forced to another shape, as some
// window managers and hosts do whatever size the editor asks for, shows it at the largest scale
// that fits (centred by originInWindow): the mean scale would cut off the bottom or the right edge.
float scaleShowingAllOf (int width, int height) noexcept;

// Where the design's top-left corner sits at a scale: centred where the window is larger, at the
// window's own corner where it is smaller (the header stays in view).
juce::Point<int> originInWindow (int width, int height, float scale) noexcept;

// The steps of the zoom keys (0.75, 1, 1.25, 1.5): the first step above the scale, or the last
// step below it; the end steps stay.
float nextScaleStepUp (float scale) noexcept;
float nextScaleStepDown (float scale) noexcept;
} // namespace quarlow::ui::display
