#pragma once

#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTable.h"

#include <cmath>

namespace quarlow::dsp
{
// A gentle asymmetric saturation: (tanh(k (x + b)) - tanh(k b)) cosh^2(k b) / k, which is zero
// at zero with slope 1 there, anti-aliased through its antiderivative. Set once per block from
// the character amount (params::character); has no rate of its own.
class CharacterStage
{
public:
    // Drive k and bias b are floored at 0; the stage is enabled when k > 1e-4. Returns enabled.
    bool setup (float k, float bias) noexcept;

    // The switched-off stage, which most sounds leave it at, inline at the call: it only
    // passes the input and remembers it.
    float process (float x) noexcept
    {
        if (! enabled)
        {
            lastInput = x;
            cacheValid = false;
            return x;
        }
        return processEnabled (x);
    }

    // `process` for a caller that knows the stage is enabled (the voice checks once per chunk).
    float processOn (float x) noexcept { return processEnabled (x); }

    // n calls of process over x, in place, to the bit, with the state held in locals over the
    // loop, which the stores into x cannot alias. Switched off, only the last input is kept.
    void processBlock (float* x, int n) noexcept
    {
        if (enabled)
            processEnabledBlock (x, n);
        else if (n > 0)
        {
            lastInput = x[n - 1];
            cacheValid = false;
        }
    }

    void reset() noexcept
    {
        lastInput = 0.0;
        cacheValid = false;
    }

    // Whether this is in exactly the state of another, so that the same inputs give both the
    // same outputs from here on (the voice renders one side for both while they agree).
    bool hasSameStateAs (const CharacterStage& other) const noexcept;

    bool isEnabled() const noexcept { return enabled; }
    float getDrive() const noexcept { return static_cast<float> (driveK); }
    float getBias() const noexcept { return static_cast<float> (biasB); }

private:
    // Inline at the voice's calls: out of line, the call cost and the registers it clobbers
    // came to a good part of the step.
    float processEnabled (float x) noexcept;
    void processEnabledBlock (float* x, int n) noexcept;
    float processSmallStep (double xd) noexcept;
    double logCoshAtUncached (double v) const noexcept;

    double lastInput = 0.0; // a float, held in double so that each step need not convert it
    // Floats held in double (exactly), so that the per-sample path need not convert them.
    double driveK = 0.0;
    double biasB = 0.0;
    // Double, so that the curve passes exactly through zero and small amounts keep their
    // precision: the output gain is about 1/k and multiplies tiny differences.
    double offset = 0.0;
    double outputGain = 1.0;
    double slopeGain = 1.0;  // outputGain / k
    double offsetGain = 0.0; // offset * outputGain
    bool enabled = false;

    // log cosh (k (b + v)) at the last input, reused as the next step's starting value. Valid
    // only while nothing but a divided-difference step has run since it was computed.
    double cachedLogCosh = 0.0;
    bool cacheValid = false;
};

inline float CharacterStage::processEnabled (float x) noexcept
{
    const double xd = x;
    const double x1 = lastInput;
    const double step = xd - x1;
    lastInput = xd;

    // Double throughout: the gain of ~1/k turns float rounding in the antiderivative into
    // errors far larger than the signal at small amounts.
    if (std::abs (step) < 0.001)
        return processSmallStep (xd);

    // The antiderivative is (log cosh (k (b + v)) / k - tanh (k b) v) cosh^2 (k b) / k; its
    // linear term leaves the constant offsetGain in the difference quotient. The scale needs
    // only the inputs, so its division runs while the table is read.
    const double scale = slopeGain / step;
    // The previous sample usually looked up log cosh at x1 already.
    const double previous = cacheValid ? cachedLogCosh : logCoshAtUncached (x1);
    const double current = logCoshByTable ((biasB + xd) * driveK);
    cachedLogCosh = current;
    cacheValid = true;
    return static_cast<float> ((current - previous) * scale - offsetGain);
}
} // namespace quarlow::dsp
