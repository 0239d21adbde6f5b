#include "dsp/maths/SameBits.h"
#include "dsp/maths/SineLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using quarlow::dsp::fastCosOfSteadyAngleWithinLimit;
using quarlow::dsp::fastCosPairWithinLimit;
using quarlow::dsp::fastCosQuadWithinLimit;
using quarlow::dsp::fastCosWithinLimit;
using quarlow::dsp::fastCosOfSteadyAnglePairWithinLimit;
using quarlow::dsp::fastSinOfSteadyAngleWithinLimit;
using quarlow::dsp::fastSinOfSteadyAnglePairWithinLimit;
using quarlow::dsp::fastSinPairWithinLimit;
using quarlow::dsp::fastSinWithinLimit;
using quarlow::dsp::sameBits;

// Both lanes give the scalar results to the bit, whether the two angles share a quadrant (one
// kernel for both) or lie on either side of an edge (each its own kernel), for the phase angles
// the sources pass and for angles of either sign; so do the forms that pick by bit masks.
TEST (SineLanes, PairsAreTheScalarSteadyAngleFormsToTheBit)
{
    const float quarter = 1.5707964f;
    std::vector<std::pair<float, float>> pairs = {
        { 0.0f, 0.0f },
        { -0.0f, 0.0f },
        { 0.1f, 0.1000001f },
        { std::nextafter (quarter * 0.5f, 0.0f), std::nextafter (quarter * 0.5f, 1.0f) }, // the first edge
        { quarter * 1.5f, quarter * 1.5f + 1.0e-6f },
        { 1.0f, 5.0f },           // two quadrants apart
        { 0.5f, 2.5f },           // one apart
        { 6.2831855f, 0.0f },     // a wrap between the two
        { -0.3f, 0.3f },          // across zero
        { -7.0f, -6.9f },
        { 1.0e-30f, -1.0e-30f },
    };
    constexpr int steps = 50000;
    for (int i = 0; i < steps; ++i)
    {
        const float p = static_cast<float> (i) / static_cast<float> (steps);
        for (const float dp : { 1.0e-4f, 0.01f, 0.3f })
            pairs.emplace_back (6.2831855f * p, 6.2831855f * (p + dp - std::floor (p + dp)));
    }

    for (const auto& [a, b] : pairs)
    {
        const auto s = fastSinOfSteadyAnglePairWithinLimit (a, b);
        const auto c = fastCosOfSteadyAnglePairWithinLimit (a, b);
        ASSERT_TRUE (sameBits (s.first, fastSinOfSteadyAngleWithinLimit (a)) && sameBits (s.second, fastSinOfSteadyAngleWithinLimit (b)))
            << a << ", " << b;
        ASSERT_TRUE (sameBits (c.first, fastCosOfSteadyAngleWithinLimit (a)) && sameBits (c.second, fastCosOfSteadyAngleWithinLimit (b)))
            << a << ", " << b;
        const auto ms = fastSinPairWithinLimit (a, b);
        const auto mc = fastCosPairWithinLimit (a, b);
        ASSERT_TRUE (sameBits (ms.first, fastSinWithinLimit (a)) && sameBits (ms.second, fastSinWithinLimit (b))) << a << ", " << b;
        ASSERT_TRUE (sameBits (mc.first, fastCosWithinLimit (a)) && sameBits (mc.second, fastCosWithinLimit (b))) << a << ", " << b;
    }

    // Four lanes: each pair beside the next one's angles, so that lanes in one vector lie in
    // every mix of quadrants, and the steady-angle cosine is every lane's to the bit.
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        const auto& [a, b] = pairs[i];
        const auto& [c, d] = pairs[(i * 7 + 3) % pairs.size()];
        const auto quad = fastCosQuadWithinLimit ({ a, b, c, d });
        const float angles[] = { a, b, c, d };
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE (sameBits (quad[(std::size_t) lane], fastCosOfSteadyAngleWithinLimit (angles[lane])))
                << "lane " << lane << ": " << angles[lane];
    }
}
} // namespace
