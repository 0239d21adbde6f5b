#include "dsp/oscillators/WhiteNoiseLanes.h"

#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using quarlow::dsp::NoiseGenerator;
using quarlow::dsp::OnePoleHighPass;
using quarlow::dsp::WhiteNoiseLanes;

// The voice's noise pair as the scalar objects: two generators, two high-passes per path.
struct ScalarNoisePair
{
    std::array<NoiseGenerator, 2> generators;
    WhiteNoiseLanes::HighPasses post, pre;

    ScalarNoisePair()
    {
        generators[0].prepare (48000.0, 0x1234567u);
        generators[1].prepare (48000.0, 0x89abcdefu);
        for (auto& hp : post)
            hp.prepare (48000.0, 30.0f);
        for (auto& hp : pre)
            hp.prepare (96000.0, 30.0f);
    }

    float next (int side, WhiteNoiseLanes::Path path)
    {
        auto& passes = path == WhiteNoiseLanes::post ? post : pre;
        return passes[(std::size_t) side].process (generators[(std::size_t) side].nextSample());
    }
};

// The order the voice steps them in: a post value per host sample, then two pre values.
constexpr WhiteNoiseLanes::Path laneNoiseOrder[] = { WhiteNoiseLanes::post, WhiteNoiseLanes::pre, WhiteNoiseLanes::pre };

TEST (WhiteNoiseLanes, EachLaneIsTheScalarGeneratorAndHighPassToTheBit)
{
    ScalarNoisePair scalar, reference;
    WhiteNoiseLanes lanes;
    lanes.load (scalar.generators, scalar.post, scalar.pre);

    for (int sample = 0; sample < 30000; ++sample)
    {
        if (sample == 12000) // a cutoff change within the stretch, as a moving noise high-pass gives
        {
            for (auto* set : { &scalar, &reference })
                for (auto* hp : { &set->post[0], &set->post[1], &set->pre[0], &set->pre[1] })
                    hp->setCutoff (2500.0f);
            lanes.loadCoefficients (scalar.post, scalar.pre);
        }
        for (const auto path : laneNoiseOrder)
        {
            const auto values = lanes.next (path);
            for (int side = 0; side < 2; ++side)
                ASSERT_TRUE (quarlow::dsp::sameBits (values[side], reference.next (side, path))) << "sample " << sample << " side " << side;
        }
    }

    // Stored back, the objects carry on exactly where the reference is.
    lanes.store (scalar.generators, scalar.post, scalar.pre);
    for (int side = 0; side < 2; ++side)
        for (const auto path : laneNoiseOrder)
            EXPECT_TRUE (quarlow::dsp::sameBits (scalar.next (side, path), reference.next (side, path)));
}

TEST (WhiteNoiseLanes, TinyHighPassOutputsFlushToZeroAsTheScalarOnesDo)
{
    // A coefficient this small drives the outputs below the flush level: the lanes must give the
    // scalar zeros (and states), not denormal-sized values.
    ScalarNoisePair scalar, reference;
    for (auto* set : { &scalar, &reference })
        for (auto* hp : { &set->post[0], &set->post[1], &set->pre[0], &set->pre[1] })
            hp->coefficient = 1.0e-16f;
    WhiteNoiseLanes lanes;
    lanes.load (scalar.generators, scalar.post, scalar.pre);

    for (int sample = 0; sample < 100; ++sample)
        for (const auto path : laneNoiseOrder)
        {
            const auto values = lanes.next (path);
            for (int side = 0; side < 2; ++side)
            {
                const float expected = reference.next (side, path);
                ASSERT_EQ (expected, 0.0f);
                ASSERT_TRUE (quarlow::dsp::sameBits (values[side], expected));
            }
        }
}
} // namespace
