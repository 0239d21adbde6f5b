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

    double sampleRate = 44100.0;
    float cutoff = 10.0f;
    float coefficient = 0.995f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};
} // namespace quarlow::dsp
