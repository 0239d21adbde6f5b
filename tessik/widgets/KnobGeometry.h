#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::widgets::knob_geometry
{
// The metrics of one knob size at a drawn diameter.
struct Geometry
{
    float nominalDiameter;
    float arcDiameter;
    float bodyDiameter;
    float ringDiameter;
    float ringStroke;
    float activeStroke;
    float ringHitTolerance;
    float modulationDotDiameter;
};

// The nominal set of sizes 0 to 3; any other size is size 1.
Geometry forSize (int size);

// The initial component size of a knob size.
juce::Point<int> componentSizeFor (int size);

// The set scaled to the drawn diameter d: the first metric becomes d, the others scale by d / nominal.
Geometry scaled (int size, float d);

// Radians clockwise from 12 o'clock: the dial runs from 5π/4 (proportion 0) to 11π/4 (1); 2π is the top.
constexpr float startAngle = 3.9269908f;
constexpr float endAngle = 8.6393804f;
constexpr float topAngle = 6.2831853f;

float angleOfProportion (double proportion);

// The point at angle θ and distance r from the centre.
juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle);
} // namespace tessik::widgets::knob_geometry
