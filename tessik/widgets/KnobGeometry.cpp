/*
 * Holds the dial's size tables and the maths that scales them and turns a proportion into an angle
 * and a point.
 */
#include "KnobGeometry.h"

namespace tessik::widgets::knob_geometry
{
Geometry forSize (int size)
{
    switch (size)
    {
        case 0: return { 44.0f, 28.0f, 30.0f, 40.0f, 3.5f, 4.25f, 5.0f, 4.0f };
        case 2: return { 56.0f, 38.0f, 40.0f, 52.0f, 5.0f, 5.75f, 6.0f, 4.5f };
        case 3: return { 80.0f, 58.0f, 60.0f, 74.0f, 7.0f, 8.0f, 8.0f, 5.0f };
        default: return { 48.0f, 30.0f, 34.0f, 44.0f, 4.0f, 4.75f, 5.5f, 4.0f };
    }
}

juce::Point<int> componentSizeFor (int size)
{
    switch (size)
    {
        case 0: return { 44, 104 };
        case 2: return { 104, 108 };
        case 3: return { 96, 132 };
        default: return { 104, 100 };
    }
}

Geometry scaled (int size, float d)
{
    const auto g = forSize (size);
    // Size 1 drawn at 96 has k = 2, so its ring stroke goes from 4 to 8.
    const float k = d / g.nominalDiameter;
    return { d, g.arcDiameter * k, g.bodyDiameter * k, g.ringDiameter * k, g.ringStroke * k, g.activeStroke * k,
             g.ringHitTolerance * k, g.modulationDotDiameter * k };
}

float angleOfProportion (double proportion)
{
    // Proportion 0.5 lands on the top; values outside 0 to 1 are not clamped and run past the
    // dial's ends.
    return startAngle + (float) proportion * (endAngle - startAngle);
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    // cos and sin count from the right, so a quarter turn is taken off to make angle 0 point up.
    const float a = angle - juce::MathConstants<float>::halfPi;
    return { centre.x + radius * std::cos (a), centre.y + radius * std::sin (a) };
}
} // namespace tessik::widgets::knob_geometry
