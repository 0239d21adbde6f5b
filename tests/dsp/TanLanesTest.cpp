#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanLanes.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quarlow::dsp::DoubleLanes;

namespace
{
constexpr double quarterPi = juce::MathConstants<double>::pi / 4.0;
using quarlow::dsp::sameBits;
} // namespace

// Each lane is the scalar tangent to the bit, whatever the other lane holds: the edges of the
// range (zero, the smallest values, both ends) paired with each other in both orders.
TEST (TanLanes, EachLaneIsTheScalarTangentToTheBit)
{
    const double folded[] = { 0.0, -0.0, 1.0e-300, -4.9e-324, 1.0e-8, -0.3, 0.5, quarterPi, -quarterPi,
                              std::nextafter (quarterPi, 0.0), -0.2 * 3.14159265358979 };
    for (const double a : folded)
        for (const double b : folded)
        {
            const DoubleLanes t = quarlow::dsp::tanWithinQuarterPiLanes (DoubleLanes { a, b });
            EXPECT_TRUE (sameBits (t[0], quarlow::dsp::tanWithinQuarterPi (a))) << a << ", " << b;
            EXPECT_TRUE (sameBits (t[1], quarlow::dsp::tanWithinQuarterPi (b))) << a << ", " << b;
        }
}

// A dense sweep of the range, the two lanes running through it in opposite directions.
TEST (TanLanes, SweepsMatchTheScalarTangents)
{
    constexpr int steps = 200000;
    for (int i = 0; i < steps; ++i)
    {
        const double x = -quarterPi + 2.0 * quarterPi * i / steps;
        const DoubleLanes u = quarlow::dsp::tanWithinQuarterPiLanes (DoubleLanes { x, -x });
        ASSERT_TRUE (sameBits (u[0], quarlow::dsp::tanWithinQuarterPi (x))) << x;
        ASSERT_TRUE (sameBits (u[1], quarlow::dsp::tanWithinQuarterPi (-x))) << x;
    }
}
