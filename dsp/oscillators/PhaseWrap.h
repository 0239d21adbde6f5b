#pragma once

#include <cmath>

namespace quarlow::dsp
{
// Brings a phase in cycles back into [0, 1) from either side: a negative frequency runs the
// phase downward, and the waves are only defined on one period.
inline float wrapUnitPhase (float phase) noexcept
{
    if (phase >= 0.0f && phase < 1.0f)
        return phase;

    phase -= std::floor (phase);

    // A tiny negative phase rounds up to exactly 1 in float; a non-finite one restarts at 0.
    return phase >= 0.0f && phase < 1.0f ? phase : 0.0f;
}
} // namespace quarlow::dsp
