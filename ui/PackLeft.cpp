/*
 * Lays out one rectangle per width, including starved ones, so results match the widths by index.
 * A strip of 100 with widths 60, 60, 20 and gap 8 gives 60, 32 and 0.
 */
#include "PackLeft.h"

namespace quarlow::ui
{
std::vector<juce::Rectangle<int>> packLeft (juce::Rectangle<int> strip, const std::vector<int>& widths, int gap)
{
    std::vector<juce::Rectangle<int>> placed;
    int x = strip.getX();
    int remaining = juce::jmax (0, strip.getWidth());
    for (auto width : widths)
    {
        const int w = juce::jmin (juce::jmax (0, width), remaining);
        placed.emplace_back (x, strip.getY(), w, strip.getHeight());
        x += w;
        remaining -= w;
        const int g = juce::jmin (gap, remaining);
        x += g;
        remaining -= g;
    }
    return placed;
}
} // namespace quarlow::ui
