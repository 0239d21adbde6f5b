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
