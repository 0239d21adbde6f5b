#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// A polyline through count values spread evenly across the area, minValue at its bottom and maxValue at its top
// (values outside are clamped). Empty when the area has no size, there are fewer than two values or the range is
// empty or inverted.
juce::Path buildCurvePath (juce::Rectangle<float> area, const float* values, int count, float minValue, float maxValue);
} // namespace quarlow::ui::widgets
