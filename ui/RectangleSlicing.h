#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::layout
{
// The page and card layouts cut their areas with these: a slice never takes more than is left,
// and a gap is only taken while more than the gap remains, so a small window squeezes the last
// control instead of leaving a negative rectangle.
inline juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int height)
{
    return area.removeFromTop (juce::jlimit (0, area.getHeight(), height));
}

inline juce::Rectangle<int> takeLeft (juce::Rectangle<int>& area, int width)
{
    return area.removeFromLeft (juce::jlimit (0, area.getWidth(), width));
}

inline void skipLeft (juce::Rectangle<int>& area, int gap)
{
    if (area.getWidth() > gap)
        area.removeFromLeft (gap);
}
} // namespace quarlow::ui::layout
