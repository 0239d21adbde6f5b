#include "SnapScaleConstrainer.h"

#include "DisplayScale.h"

namespace quarlow::ui
{
SnapScaleConstrainer::SnapScaleConstrainer()
{
    const auto smallest = display::sizeForScale (display::minScale);
    const auto largest = display::sizeForScale (display::maxScale);
    setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    setFixedAspectRatio (static_cast<double> (display::baseWidth) / static_cast<double> (display::baseHeight));
}

void SnapScaleConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    // A window that cannot take the size it asked for (a tiling window manager, a maximised
    // window) offers the same size again. The framework's rule picks the side to follow from the
    // edges that moved, which differ from one such round to the next: its two answers, neither of
    // which the window can take, would follow each other for ever and the program would hang.
    // The same size offered again gets the scale that fits it, which the window keeps.
    const juce::Point<int> offered { bounds.getWidth(), bounds.getHeight() };
    const bool offeredAgain = lastOffered == offered && juce::Desktop::getInstance().getNumDraggingMouseSources() == 0;
    lastOffered = offered;
    if (offeredAgain)
    {
        const auto size = display::sizeFittingWithin (offered.x, offered.y);
        bounds.setSize (size.x, size.y);
        return;
    }

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    const auto size = display::sizeForScale (display::scaleForSize (bounds.getWidth(), bounds.getHeight()));
    bounds.setSize (size.x, size.y);

    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previousBounds.getRight() - size.x);
    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previousBounds.getBottom() - size.y);
}
} // namespace quarlow::ui
