#pragma once

#include <juce_core/juce_core.h>
#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
// A slow random walk: every `holdLength` samples a new target in -1..1 is drawn, and the value
// glides toward it through a one-pole. The voice's pitch drift and its smooth-random source.
class HeldRandomWalk
{
public:
    explicit HeldRandomWalk (juce::int64 seedToUse) noexcept : seed (seedToUse), random (seedToUse) {}

    // Hold and glide times in seconds at the given rate; reseeds and clears.
    void prepare (double sampleRate, double holdSeconds, double glideSeconds) noexcept
    {
        holdLength = std::max (1, static_cast<int> (sampleRate * holdSeconds + 0.5));
        coefficient = sampleRate > 0.0 ? static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * glideSeconds))) : 1.0f;
        reset();
    }

    // Reseeds, so the sequence restarts; value, target and hold counter 0.
    void reset() noexcept
    {
        random.setSeed (seed);
        value = target = 0.0f;
        holdCounter = 0;
    }

    float step() noexcept
    {
        if (holdCounter < 1)
        {
            target = 2.0f * random.nextFloat() - 1.0f;
            holdCounter = holdLength;
        }
        --holdCounter;
        value += (target - value) * coefficient;
        return value;
    }

    // numSteps steps whose values nobody reads: the state ends where they would leave it. A hold
    // at a time, so that the glide runs in a tight loop without the draw's test.
    void skip (int numSteps) noexcept
    {
        while (numSteps > 0)
        {
            if (holdCounter < 1)
            {
                target = 2.0f * random.nextFloat() - 1.0f;
                holdCounter = holdLength;
            }
            const int run = std::min (numSteps, holdCounter);
            float v = value;
            const float t = target, c = coefficient;
            for (int k = 0; k < run; ++k)
                v += (t - v) * c;
            value = v;
            holdCounter -= run;
            numSteps -= run;
        }
    }

    // The present hold's glide, for stepping beside other chains: the hold's target is drawn
    // first where the next step would draw it (drawing early changes nothing: the draw depends
    // on the generator alone). After at most stepsLeft steps of value += (target - value) *
    // coefficient, takeGlide leaves the walk where as many steps leave it.
    struct HoldGlide
    {
        float value, target, coefficient;
        int stepsLeft;
    };
    HoldGlide holdGlide() noexcept
    {
        if (holdCounter < 1)
        {
            target = 2.0f * random.nextFloat() - 1.0f;
            holdCounter = holdLength;
        }
        return { value, target, coefficient, holdCounter };
    }
    void takeGlide (float newValue, int steps) noexcept
    {
        value = newValue;
        holdCounter -= steps;
    }

    float getValue() const noexcept { return value; }
    int getHoldLength() const noexcept { return holdLength; }
    float getCoefficient() const noexcept { return coefficient; }

private:
    juce::int64 seed;
    juce::Random random;
    float value = 0.0f;
    float target = 0.0f;
    int holdCounter = 0;
    int holdLength = 1;
    float coefficient = 1.0f;
};
} // namespace quarlow::dsp
