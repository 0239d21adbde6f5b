#pragma once

#include "dsp/filter/Biquad.h"

namespace quarlow::dsp
{
// The voice's closing equaliser: a tilt (low shelf at 200 Hz and high shelf at 2.5 kHz with
// opposite gains) and a notch (a peaking cut of up to 18 dB at Q 4), in series. Runs at the
// host rate; coefficients change only when a control moves beyond its threshold.
class PostEq
{
public:
    // The three biquads take the rate (44100 when not positive) and cleared states; the
    // coefficients are recomputed from the stored controls.
    void prepare (double sampleRate) noexcept;

    // Clears the three biquads' states.
    void reset() noexcept;

    // Switching off clears the states, so that switching on again starts clean.
    void setEnabled (bool shouldBeOn) noexcept;

    // Clamped to [-12, 12] dB; a move of 0.001 dB or more recomputes the shelves. Positive
    // tilt lifts the highs and lowers the lows by that many dB.
    void setTilt (float tiltDb) noexcept;

    // Clamped to [50, 12000] Hz; a move of 0.01 Hz or more recomputes the notch.
    void setNotchFrequency (float hz) noexcept;

    // Clamped to [0, 1] (1 cuts 18 dB); a move of 0.001 or more recomputes the notch.
    void setNotchDepth (float depth) noexcept;

    void updateTilt() noexcept;
    void updateNotch() noexcept;

    float process (float x) noexcept { return enabled ? processEnabled (x) : x; }

    // n calls of process over x, in place, to the bit, with the biquads' states held in locals
    // over the loop, which the stores into x cannot alias.
    void processBlock (float* x, int n) noexcept
    {
        if (enabled)
            processEnabledBlock (x, n);
    }

    bool isEnabled() const noexcept { return enabled; }
    float getTilt() const noexcept { return tilt; }
    float getNotchFrequency() const noexcept { return notchFrequency; }
    float getNotchDepth() const noexcept { return notchDepth; }

private:
    float processEnabled (float x) noexcept;
    void processEnabledBlock (float* x, int n) noexcept;
    bool enabled = false;
    float tilt = 0.0f;
    float notchFrequency = 800.0f;
    float notchDepth = 0.0f;
    Biquad lowShelf, highShelf, notch;
};
} // namespace quarlow::dsp
