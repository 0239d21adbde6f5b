/*
 * Checks the polynomial residual that smooths a waveform's jump, first by value around the wrap
 * and then by its effect on a saw's alias energy.
 */
#include "dsp/oscillators/PolyBlep.h"

#include "GeneratorMeasurements.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using quarlow::dsp::polyBlepResidual;

TEST (PolyBlep, ResidualSpansAStepOfTwoAroundTheWrap)
{
    const float dt = 0.01f;
    struct Case { float t, expected; };
    // With t = 0.005 the phase is half a step past the wrap, giving -(1 - 0.5)^2 = -0.25; 0.995
    // mirrors it with 0.25.
    const Case cases[] = {
        { 0.0f, -1.0f },     // just after the wrap
        { 0.005f, -0.25f },
        { 0.01f, 0.0f },
        { 0.5f, 0.0f },      // far from any edge
        { 0.99f, 0.0f },
        { 0.995f, 0.25f },
        { 0.99999f, 0.998f }, // just before the wrap
    };
    for (const auto& c : cases)
        EXPECT_NEAR (polyBlepResidual (c.t, dt), c.expected, 2.0e-3f) << "t " << c.t;

    // A phase step of zero or less must give exactly 0, not the NaN of 0 / 0.
    EXPECT_EQ (polyBlepResidual (0.0f, 0.0f), 0.0f);
    EXPECT_EQ (polyBlepResidual (0.0f, -0.01f), 0.0f);
}

// A rising saw 2t - 1 falls by 2 at each wrap: one residual is the whole correction.
TEST (PolyBlep, OneResidualRemovesTheSawsAliasingAtNote96)
{
    const double sampleRate = 96000.0;
    const double f0 = 440.0 * std::pow (2.0, (96 - 69) / 12.0);
    const auto dt = static_cast<float> (f0 / sampleRate);

    auto render = [&] (float residualScale)
    {
        float phase = 0.0f;
        return quarlow::test::renderSamples (size_t { 1 } << 16, [&]
        {
            // Just before the wrap this is 1 - 1 = 0 and just after it -1 + 1 = 0, so the jump
            // closes. A scale of 2 gives -1 and then 1, a jump as large as before but reversed.
            const float v = 2.0f * phase - 1.0f - residualScale * polyBlepResidual (phase, dt);
            phase += dt;
            phase -= std::floor (phase);
            return v;
        });
    };

    const double naive = quarlow::test::aliasEnergy (render (0.0f), f0, sampleRate, 20000.0);
    const double corrected = quarlow::test::aliasEnergy (render (1.0f), f0, sampleRate, 20000.0);
    const double doubled = quarlow::test::aliasEnergy (render (2.0f), f0, sampleRate, 20000.0);

    EXPECT_LT (quarlow::test::decibels (corrected / naive), -20.0);
    EXPECT_GT (quarlow::test::decibels (doubled / naive), -6.0) << "twice the residual is no better than none";
}
} // namespace
