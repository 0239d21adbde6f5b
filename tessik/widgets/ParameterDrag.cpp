/*
 * Turns pointer travel since the press into an absolute normalised value, so dragging back to the
 * start restores the value the drag began with.
 */
#include "ParameterDrag.h"

namespace tessik::widgets
{
void ParameterDrag::begin (juce::Point<int> point)
{
    if (parameter == nullptr)
        return;
    start = point;
    startValue = parameter->getValue();
    active = true;
    parameter->beginChangeGesture();
}

void ParameterDrag::drag (juce::Point<int> point)
{
    if (! active || parameter == nullptr)
        return;
    // Screen y grows downwards, hence start minus point: at 200 pixels per unit, 50 pixels up from
    // 0.25 gives 0.5.
    const double delta = horizontal != 0 ? (double) (point.x - start.x) : (double) (start.y - point.y);
    const double scale = pixelsPerUnit > 0.0 ? pixelsPerUnit : 1.0;
    parameter->setValueNotifyingHost ((float) juce::jlimit (0.0, 1.0, startValue + delta / scale));
}

void ParameterDrag::end()
{
    if (! active)
        return;
    active = false;
    if (parameter != nullptr)
        parameter->endChangeGesture();
}

void ParameterDrag::setPixelsPerUnit (double pixels)
{
    pixelsPerUnit = pixels > 0.0 ? pixels : 1.0;
}
} // namespace tessik::widgets
