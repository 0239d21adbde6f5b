#pragma once

#include "dsp/maths/SameBits.h"

#include <cmath>

namespace quarlow::dsp
{
// One-pole high-pass y = a (x - x1 + y1), a = exp(-2 pi fc / rate): the noise high-passes and
// the voice's DC blockers.
class OnePoleHighPass
{
public:
    // Sets the rate and cutoff, recomputes the coefficient and clears the state.
    void prepare (double rate, float cutoffHz) noexcept;

    // The same, keeping the cutoff last set.
    void prepare (double rate) noexcept { prepare (rate, cutoff); }

    // Clamps the cutoff to [0, 0.45 rate] (to [0, 20 kHz] without a valid rate) and recomputes
    // the coefficient; the state carries on so that a moving cutoff does not click.
    void setCutoff (float cutoffHz) noexcept;

    void reset() noexcept
    {
        x1 = 0.0f;
        y1 = 0.0f;
    }

    bool hasSameStateAs (const OnePoleHighPass& o) const noexcept
    {
        return sameBits (sampleRate, o.sampleRate) && sameBits (cutoff, o.cutoff) && sameBits (coefficient, o.coefficient)
               && sameBits (x1, o.x1) && sameBits (y1, o.y1);
    }

    float process (float x) noexcept
    {
        float y = coefficient * (x - x1 + y1);
        // A decay into silence would otherwise pass through denormals; -300 dB is silence.
        if (std::abs (y) < 1.0e-15f)
            y = 0.0f;
        x1 = x;
        y1 = y;
        return y;
    }

    // What process makes of a value it has worked out: silence below -300 dB.
    static float cleared (float y) noexcept { return std::abs (y) < 1.0e-15f ? 0.0f : y; }

    class Run;

    double sampleRate = 44100.0;
    float cutoff = 10.0f;
    float coefficient = 0.995f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// process over a loop, the state held in locals, with the clearing of tiny values taken off the
// serial chain from one output to the next. The step after a cleared value starts from 0: both
// that step and the one from the value as it is are worked out before the test of the value
// picks one, so the chain is a subtract, an add, a multiply and a select, with the test beside
// it. Needs a filter whose last output process could have left (canRun): it keeps the value
// before clearing.
class OnePoleHighPass::Run
{
public:
    static bool canRun (const OnePoleHighPass& f) noexcept { return sameBits (cleared (f.y1), f.y1); }

    explicit Run (const OnePoleHighPass& f) noexcept
        : coefficient (f.coefficient), x1 (f.x1), unclearedY1 (f.y1), lastTiny (std::abs (f.y1) < 1.0e-15f)
    {
    }

    float process (float x) noexcept
    {
        const float step = x - x1;
        // From a cleared value process adds +0 to the step: that changes only the sign of a zero
        // step, whose output, zero, is cleared to +0 whatever its sign.
        const float fromZero = coefficient * step;
        const float fromLast = coefficient * (step + unclearedY1);
        unclearedY1 = lastTiny ? fromZero : fromLast;
        lastTiny = std::abs (unclearedY1) < 1.0e-15f;
        x1 = x;
        return lastTiny ? 0.0f : unclearedY1;
    }

    void storeTo (OnePoleHighPass& f) const noexcept
    {
        f.x1 = x1;
        f.y1 = lastTiny ? 0.0f : unclearedY1;
    }

private:
    float coefficient, x1, unclearedY1;
    bool lastTiny;
};
} // namespace quarlow::dsp
