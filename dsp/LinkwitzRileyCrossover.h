#pragma once

#include "Biquad.h"

namespace quarlow::dsp
{
// Fourth-order Linkwitz-Riley split: two Butterworth low-passes and two Butterworth
// high-passes in cascade, all on the same poles, so that low + high is an allpass.
// `allpass` applies that same phase to a signal that does not go through this split, which is
// how a band from an earlier split lines up with the bands of this one.
class LinkwitzRileyCrossover
{
public:
    struct Split
    {
        double low = 0.0;
        double high = 0.0;
    };

    // Stores the rate (44100 when not positive), recomputes the coefficients at the stored
    // cutoff and clears the states.
    void prepare (double rate) noexcept;

    // Clamps to [20, 0.45 rate]; a move under 0.01 Hz is ignored, as is a non-finite value.
    void setCutoff (float hz) noexcept;

    void reset() noexcept;

    Split split (double x) noexcept { return { lowPass2.process (lowPass1.process (x)), highPass2.process (highPass1.process (x)) }; }

    double allpass (double x) noexcept { return phaseMatch.process (x); }

    bool hasSameStateAs (const LinkwitzRileyCrossover& o) const noexcept
    {
        return sameBits (sampleRate, o.sampleRate) && sameBits (cutoff, o.cutoff) && lowPass1.hasSameStateAs (o.lowPass1)
               && lowPass2.hasSameStateAs (o.lowPass2) && highPass1.hasSameStateAs (o.highPass1)
               && highPass2.hasSameStateAs (o.highPass2) && phaseMatch.hasSameStateAs (o.phaseMatch);
    }

    double getSampleRate() const noexcept { return sampleRate; }
    float getCutoff() const noexcept { return cutoff; }

private:
    float clampToRate (float hz) const noexcept;
    void computeCoefficients() noexcept;

    double sampleRate = 44100.0;
    float cutoff = 1000.0f;
    Biquad lowPass1, lowPass2, highPass1, highPass2, phaseMatch;
};
} // namespace quarlow::dsp
