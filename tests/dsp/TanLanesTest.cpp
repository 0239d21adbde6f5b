#include "dsp/TanLanes.h"
#include "dsp/SameBits.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using quarlow::dsp::DoubleLanes;

namespace
{
constexpr double quarterPi = juce::MathConstants<double>::pi / 4.0;
constexpr double halfPi = juce::MathConstants<double>::halfPi;
using quarlow::dsp::sameBits;
} // namespace

// Each lane is the scalar tangent to the bit, whatever the other lane holds: the edges of both
// ranges (zero, the smallest values, both sides of pi/4, just below pi/2) paired with each other
// in both orders, so that every mix of the two branches is taken.
TEST (TanLanes, EachLaneIsTheScalarTangentToTheBit)
{
    const float belowHalfPi = std::nextafter (1.5707964f, 0.0f);
    const float prewarps[] = { 0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1.0e-6f,
                               static_cast<float> (quarterPi), std::nextafter (static_cast<float> (quarterPi), 0.0f),
                               std::nextafter (static_cast<float> (quarterPi), 1.0f), 0.3f, 1.4137167f, 1.5f, belowHalfPi };
    for (const float a : prewarps)
        for (const float b : prewarps)
        {
            const DoubleLanes t = quarlow::dsp::tanBelowHalfPiLanes (DoubleLanes { a, b });
            EXPECT_TRUE (sameBits (static_cast<float> (t[0]), quarlow::dsp::tanBelowHalfPi (a))) << a << ", " << b;
            EXPECT_TRUE (sameBits (static_cast<float> (t[1]), quarlow::dsp::tanBelowHalfPi (b))) << a << ", " << b;
        }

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

// A dense sweep of both ranges, the two lanes running through them in opposite directions.
TEST (TanLanes, SweepsMatchTheScalarTangents)
{
    constexpr int steps = 200000;
    for (int i = 0; i < steps; ++i)
    {
        const auto up = static_cast<float> (halfPi * i / steps);
        const auto down = static_cast<float> (halfPi * (steps - 1 - i) / steps);
        if (! (up < halfPi) || ! (down < halfPi))
            continue;
        const DoubleLanes t = quarlow::dsp::tanBelowHalfPiLanes (DoubleLanes { up, down });
        ASSERT_TRUE (sameBits (static_cast<float> (t[0]), quarlow::dsp::tanBelowHalfPi (up))) << up;
        ASSERT_TRUE (sameBits (static_cast<float> (t[1]), quarlow::dsp::tanBelowHalfPi (down))) << down;

        const double x = -quarterPi + 2.0 * quarterPi * i / steps;
        const DoubleLanes u = quarlow::dsp::tanWithinQuarterPiLanes (DoubleLanes { x, -x });
        ASSERT_TRUE (sameBits (u[0], quarlow::dsp::tanWithinQuarterPi (x))) << x;
        ASSERT_TRUE (sameBits (u[1], quarlow::dsp::tanWithinQuarterPi (-x))) << x;
    }
}
