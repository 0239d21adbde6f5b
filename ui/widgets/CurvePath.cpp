/*
 * Maps a run of samples onto a rectangle as a single open line, for the caller to stroke.
 */
#include "ui/widgets/CurvePath.h"

namespace quarlow::ui::widgets
{
juce::Path buildCurvePath (juce::Rectangle<float> area, const float* values, int count, float minValue, float maxValue)
{
    juce::Path path;
    // The negated comparison also rejects NaN limits, and two values at least keep count - 1 from
    // being zero.
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f || values == nullptr || count < 2 || ! (minValue < maxValue))
        return path;

    const auto range = maxValue - minValue;
    for (int i = 0; i < count; ++i)
    {
        const auto x = area.getX() + (float) i / (float) (count - 1) * area.getWidth();
        const auto v = juce::jlimit (minValue, maxValue, values[i]);
        // Screen y grows downwards: 0.5 in -1..1 lies a quarter of the height from the top.
        const auto y = area.getY() + area.getHeight() - (v - minValue) / range * area.getHeight();
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}
} // namespace quarlow::ui::widgets
