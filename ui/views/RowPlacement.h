#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// Places components one after another along a row, taking each one's width out of a shared free area.
// The Pattern and Perform pages chain placements through it so their control rows read like their layout.
class RowPlacement
{
public:
    RowPlacement (juce::Rectangle<int>& freeArea, int gap, bool fromRight = false) noexcept
        : free (freeArea), gapBetween (gap), placeFromRight (fromRight)
    {
    }

    // A width of 0 or less places nothing; the gap is only taken between two placements and only while it
    // leaves some room.
    RowPlacement& place (juce::Component& component, int width)
    {
        const auto area = take (width);
        if (! area.isEmpty())
            component.setBounds (area);
        return *this;
    }

    // The same placement for callers that lay out rectangles instead of components.
    juce::Rectangle<int> take (int width)
    {
        if (width <= 0)
            return {};

        if (started && gapBetween > 0 && gapBetween < free.getWidth())
        {
            if (placeFromRight)
                free.removeFromRight (gapBetween);
            else
                free.removeFromLeft (gapBetween);
        }

        const auto taken = juce::jmin (width, free.getWidth());
        last = placeFromRight ? free.removeFromRight (taken) : free.removeFromLeft (taken);
        started = true;
        return last;
    }

    juce::Rectangle<int> lastPlaced() const noexcept { return last; }
    bool hasPlaced() const noexcept { return started; }

private:
    juce::Rectangle<int>& free;
    juce::Rectangle<int> last;
    int gapBetween = 0;
    bool placeFromRight = false;
    bool started = false;
};
} // namespace quarlow::ui::widgets
