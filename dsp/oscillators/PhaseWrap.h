#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// Whether a phase may lie outside [0, 1): yes for every one that does, and within it for -0
// alone. One integer comparison of the bits, where the range takes two of floats: the bits of
// +0 up to just below 1 are exactly those below 1's.
inline bool mayLeaveUnitRange (float phase) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &phase, sizeof bits);
    return bits >= 0x3f800000u;
}

// Brings a phase in cycles back into [0, 1) from either side: a negative frequency runs the
// phase downward, and the waves are only defined on one period.
inline float wrapUnitPhase (float phase) noexcept
{
    if (! mayLeaveUnitRange (phase) || (phase >= 0.0f && phase < 1.0f))
        return phase;

    phase -= std::floor (phase);

    // A tiny negative phase rounds up to exactly 1 in float; a non-finite one restarts at 0.
    return phase >= 0.0f && phase < 1.0f ? phase : 0.0f;
}
} // namespace quarlow::dsp
