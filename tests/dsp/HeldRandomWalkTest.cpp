#include "dsp/maths/SameBits.h"
#include "dsp/modulation/HeldRandomWalk.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::dsp::HeldRandomWalk;
using quarlow::dsp::sameBits;
} // namespace

// Skipping steps leaves the walk where stepping leaves it, to the bit: runs within a hold, ending
// on a draw, spanning several holds, and none. A skip that lost a draw, drew one too many or
// glided a step more or less would part the two walks from there on.
TEST (HeldRandomWalk, SkippingLeavesTheStateThatSteppingLeaves)
{
    constexpr double rate = 1000.0; // a hold of 7 steps
    struct Case
    {
        int stepsBefore, skipped;
    };
    for (const auto& c : { Case { 0, 0 }, Case { 0, 1 }, Case { 0, 7 }, Case { 3, 4 }, Case { 3, 5 }, Case { 2, 30 }, Case { 6, 1 },
                           Case { 7, 70 } })
    {
        HeldRandomWalk stepped (1234), skipping (1234);
        stepped.prepare (rate, 0.007, 0.004);
        skipping.prepare (rate, 0.007, 0.004);
        for (int k = 0; k < c.stepsBefore; ++k)
        {
            stepped.step();
            skipping.step();
        }
        for (int k = 0; k < c.skipped; ++k)
            stepped.step();
        skipping.skip (c.skipped);
        EXPECT_TRUE (sameBits (skipping.getValue(), stepped.getValue())) << c.stepsBefore << " then " << c.skipped;
        // The hold counter and the generator too: the next steps agree.
        for (int k = 0; k < 20; ++k)
            EXPECT_TRUE (sameBits (skipping.step(), stepped.step())) << c.stepsBefore << " then " << c.skipped << ", step " << k;
    }
}

// A hold's glide stepped by someone else and taken back leaves the walk where stepping leaves it:
// from the hold's start (the target drawn early), partway through it, to its very end, and for
// no step at all.
TEST (HeldRandomWalk, AGlideSteppedOutsideLeavesTheStateThatSteppingLeaves)
{
    constexpr double rate = 1000.0; // a hold of 7 steps
    for (const int stepsBefore : { 0, 3, 6, 7 })
        for (int taken = 0; taken <= 7; ++taken)
        {
            HeldRandomWalk stepped (99), outside (99);
            stepped.prepare (rate, 0.007, 0.004);
            outside.prepare (rate, 0.007, 0.004);
            for (int k = 0; k < stepsBefore; ++k)
            {
                stepped.step();
                outside.step();
            }
            const auto glide = outside.holdGlide();
            if (taken > glide.stepsLeft)
                continue;
            float value = glide.value;
            for (int k = 0; k < taken; ++k)
            {
                value += (glide.target - value) * glide.coefficient;
                EXPECT_TRUE (sameBits (value, stepped.step())) << stepsBefore << " then " << taken << ", step " << k;
            }
            outside.takeGlide (value, taken);
            for (int k = 0; k < 20; ++k)
                EXPECT_TRUE (sameBits (outside.step(), stepped.step())) << stepsBefore << " then " << taken << ", step " << k << " after";
        }
}
