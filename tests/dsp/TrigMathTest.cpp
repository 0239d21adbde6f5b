#include "dsp/maths/SameBits.h"
#include "dsp/maths/TrigMath.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using quarlow::dsp::fastCos;
using quarlow::dsp::fastCosOfSteadyAngle;
using quarlow::dsp::fastCosOfSteadyAngleWithinLimit;
using quarlow::dsp::fastCosWithinLimit;
using quarlow::dsp::fastSin;
using quarlow::dsp::fastSinOfSteadyAngle;
using quarlow::dsp::fastSinOfSteadyAngleWithinLimit;
using quarlow::dsp::fastSinWithinLimit;
using quarlow::dsp::fastTan;
using quarlow::dsp::tanBelowHalfPi;
using quarlow::dsp::tanWithinQuarterPi;

namespace
{
constexpr double quarterPi = juce::MathConstants<double>::pi / 4.0;
constexpr double halfPi = juce::MathConstants<double>::halfPi;
using quarlow::dsp::sameBits;

double relativeError (double value, double reference)
{
    return reference == 0.0 ? std::abs (value) : std::abs (value - reference) / std::abs (reference);
}
} // namespace

// The unreduced tangent is fastTan to the bit within +-pi/4 (edges, tiny and signed zeros
// included) and within a few 1e-16 of the library's.
TEST (TrigMath, TangentWithinQuarterPiIsFastTanAndMatchesTheLibrary)
{
    const double edges[] = { 0.0, -0.0, 1.0e-300, -1.0e-300, 4.9e-324, 1.0e-8, -1.0e-8, 0.1, -0.3, 0.5,
                             quarterPi, -quarterPi, std::nextafter (quarterPi, 0.0), -0.2 * 3.14159265358979 };
    for (const double x : edges)
    {
        EXPECT_TRUE (sameBits (tanWithinQuarterPi (x), fastTan (x))) << x;
        EXPECT_LE (relativeError (tanWithinQuarterPi (x), std::tan (x)), 4.0e-16) << x;
        EXPECT_EQ (std::signbit (tanWithinQuarterPi (x)), std::signbit (x)) << x;
    }

    constexpr int steps = 200000;
    double worst = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = -quarterPi + 2.0 * quarterPi * i / steps;
        ASSERT_TRUE (sameBits (tanWithinQuarterPi (x), fastTan (x))) << x;
        worst = std::max (worst, relativeError (tanWithinQuarterPi (x), std::tan (x)));
    }
    EXPECT_LE (worst, 4.0e-16);
}

// The prewarp tangent is fastTan (float) to the bit on [0, pi/2): zero, the smallest floats,
// both sides of pi/4 and up to the float just below pi/2; and within float rounding of the
// library's tangent of the same float (relative error below 2e-7 in all these cases).
TEST (TrigMath, TangentBelowHalfPiIsFastTanAndMatchesTheLibrary)
{
    const float belowHalfPi = std::nextafter (1.5707964f, 0.0f); // 1.5707964f itself lies above pi/2
    ASSERT_LT (belowHalfPi, halfPi);
    const float edges[] = { 0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(), 1.0e-6f,
                            static_cast<float> (quarterPi), std::nextafter (static_cast<float> (quarterPi), 0.0f),
                            std::nextafter (static_cast<float> (quarterPi), 1.0f), 1.4137167f, 1.5f, belowHalfPi };
    for (const float x : edges)
    {
        EXPECT_TRUE (sameBits (tanBelowHalfPi (x), fastTan (x))) << x;
        EXPECT_LE (relativeError (tanBelowHalfPi (x), std::tan (static_cast<double> (x))), 2.0e-7) << x;
    }

    constexpr int steps = 400000;
    double worst = 0.0;
    for (int i = 0; i < steps; ++i)
    {
        const auto x = static_cast<float> (halfPi * i / steps);
        if (! (x < halfPi))
            continue;
        ASSERT_TRUE (sameBits (tanBelowHalfPi (x), fastTan (x))) << x;
        worst = std::max (worst, relativeError (tanBelowHalfPi (x), std::tan (static_cast<double> (x))));
    }
    EXPECT_LE (worst, 6.0e-8); // half a float unit in the last place: correctly rounded
}

// Sine and cosine pick their kernel and sign from the quadrant without branching; a wrong
// pick or sign shows at once against the library. Rows at and around the quadrant edges
// (odd multiples of pi/4), both signs, and the largest arguments reduced inline. The worst
// absolute error of 2.5e-16 is some 60 dB below the rounding of the float results.
TEST (TrigMath, SineAndCosineMatchTheLibraryInEveryQuadrant)
{
    struct Row
    {
        double x, tolerance;
    };
    const double pi = juce::MathConstants<double>::pi;
    const Row rows[] = { { 0.0, 0.0 }, { -0.0, 0.0 }, { 1.0e-300, 0.0 }, { quarterPi, 2.5e-16 }, { std::nextafter (quarterPi, 1.0), 2.5e-16 },
                         { halfPi, 2.5e-16 }, { 3.0 * quarterPi, 2.5e-16 }, { std::nextafter (3.0 * quarterPi, 0.0), 2.5e-16 },
                         { pi, 2.5e-16 }, { 5.0 * quarterPi, 2.5e-16 }, { 1.5 * pi, 2.5e-16 }, { 7.0 * quarterPi, 2.5e-16 },
                         { 2.0 * pi, 2.5e-16 }, { 6.2831855, 2.5e-16 }, { -1.0, 2.5e-16 }, { -2.5, 2.5e-16 }, { -4.0, 2.5e-16 },
                         { -5.5, 2.5e-16 }, { 12.566371, 2.5e-16 }, { 1234.5678, 2.5e-16 }, { -99999.0, 2.5e-16 } };
    for (const auto& row : rows)
    {
        EXPECT_LE (std::abs (fastSin (row.x) - std::sin (row.x)), row.tolerance) << row.x;
        EXPECT_LE (std::abs (fastCos (row.x) - std::cos (row.x)), row.tolerance) << row.x;
    }
    EXPECT_TRUE (sameBits (fastCos (0.0), 1.0));

    // A dense sweep over four turns each way: within the same bound, odd and even to the bit
    // (but for the sign of a zero sine).
    constexpr int steps = 400000;
    double worst = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = -8.0 * pi + 16.0 * pi * i / steps;
        worst = std::max ({ worst, std::abs (fastSin (x) - std::sin (x)), std::abs (fastCos (x) - std::cos (x)) });
        if (x != 0.0)
        {
            ASSERT_TRUE (sameBits (fastSin (-x), -fastSin (x))) << x;
        }
        ASSERT_TRUE (sameBits (fastCos (-x), fastCos (x))) << x;
    }
    EXPECT_LE (worst, 2.5e-16);
}

// The branching forms give the bit-mask forms' results to the bit: every quadrant and its
// edges, both signs, signed zeros, and the library's range beyond the reduction limit.
TEST (TrigMath, SteadyAngleSineAndCosineAreTheBitMaskFormsToTheBit)
{
    const double pi = juce::MathConstants<double>::pi;
    const double edges[] = { 0.0, -0.0, 1.0e-300, quarterPi, std::nextafter (quarterPi, 1.0), 3.0 * quarterPi, pi, 1.5 * pi,
                             -1.5 * pi, 2.0 * pi, 99999.0, -99999.0, 1.0e5, -2.0e5, std::numeric_limits<double>::infinity() };
    for (const double x : edges)
    {
        EXPECT_TRUE (sameBits (fastSinOfSteadyAngle (x), fastSin (x))) << x;
        EXPECT_TRUE (sameBits (fastCosOfSteadyAngle (x), fastCos (x))) << x;
    }

    constexpr int steps = 200000;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = -8.0 * pi + 16.0 * pi * i / steps;
        ASSERT_TRUE (sameBits (fastSinOfSteadyAngle (x), fastSin (x))) << x;
        ASSERT_TRUE (sameBits (fastCosOfSteadyAngle (x), fastCos (x))) << x;
        const auto phaseAngle = 6.2831855f * (static_cast<float> (i) / static_cast<float> (steps));
        ASSERT_TRUE (sameBits (fastSinOfSteadyAngle (phaseAngle), fastSin (phaseAngle))) << phaseAngle;
        ASSERT_TRUE (sameBits (fastCosOfSteadyAngle (phaseAngle), fastCos (phaseAngle))) << phaseAngle;
    }
}

// Without the range check every form gives its checked form's result to the bit below the
// reduction limit, and NaN, as the library does, for a non-finite angle.
TEST (TrigMath, FormsWithoutTheRangeCheckAreTheCheckedFormsWithinTheLimit)
{
    const double pi = juce::MathConstants<double>::pi;
    std::vector<double> angles { 0.0, -0.0, 1.0e-300, quarterPi, 3.0 * quarterPi, 1.5 * pi, -1.5 * pi, 99999.0, -99999.0 };
    constexpr int steps = 100000;
    for (int i = 0; i <= steps; ++i)
        angles.push_back (-8.0 * pi + 16.0 * pi * i / steps);
    for (const double x : angles)
    {
        ASSERT_TRUE (sameBits (fastSinWithinLimit (x), fastSin (x))) << x;
        ASSERT_TRUE (sameBits (fastCosWithinLimit (x), fastCos (x))) << x;
        ASSERT_TRUE (sameBits (fastSinOfSteadyAngleWithinLimit (x), fastSin (x))) << x;
        ASSERT_TRUE (sameBits (fastCosOfSteadyAngleWithinLimit (x), fastCos (x))) << x;
        const auto f = static_cast<float> (x);
        ASSERT_TRUE (sameBits (fastSinWithinLimit (f), fastSin (f))) << f;
        ASSERT_TRUE (sameBits (fastCosWithinLimit (f), fastCos (f))) << f;
        ASSERT_TRUE (sameBits (fastSinOfSteadyAngleWithinLimit (f), fastSin (f))) << f;
        ASSERT_TRUE (sameBits (fastCosOfSteadyAngleWithinLimit (f), fastCos (f))) << f;
    }

    for (const double x : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity() })
    {
        EXPECT_TRUE (std::isnan (fastSinWithinLimit (x))) << x;
        EXPECT_TRUE (std::isnan (fastCosWithinLimit (x))) << x;
        EXPECT_TRUE (std::isnan (fastSinOfSteadyAngleWithinLimit (x))) << x;
        EXPECT_TRUE (std::isnan (fastCosOfSteadyAngleWithinLimit (x))) << x;
    }
}

// The float forms, as the oscillators call them on 2 pi times a phase in cycles, give the
// library's double result rounded to float (an error of at most half a float unit).
TEST (TrigMath, FloatSineAndCosineOfAPhaseAreCorrectlyRounded)
{
    constexpr int steps = 1 << 20;
    int differing = 0;
    for (int i = 0; i < steps; ++i)
    {
        const float x = 6.2831855f * (static_cast<float> (i) / static_cast<float> (steps));
        const auto s = static_cast<float> (std::sin (static_cast<double> (x)));
        const auto c = static_cast<float> (std::cos (static_cast<double> (x)));
        differing += (fastSin (x) != s) + (fastCos (x) != c);
        ASSERT_LE (std::abs (fastSin (x) - s), std::nextafter (std::abs (s), 2.0f) - std::abs (s)) << x;
        ASSERT_LE (std::abs (fastCos (x) - c), std::nextafter (std::abs (c), 2.0f) - std::abs (c)) << x;
    }
    EXPECT_LE (differing, 2) << "only exact ties may round the other way";
}
