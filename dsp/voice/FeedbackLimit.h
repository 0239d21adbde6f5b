#pragma once

#include <cmath>

namespace quarlow::dsp
{
// The voice's feedback path re-enters before the drive, whose output gain can reach +24 dB;
// above a loop gain of one a linear loop grows without bound. The fed-back signal therefore
// passes a soft limit: transparent at ordinary levels (-0.1 dB at 1.0, -0.5 dB at 2.0) and
// never beyond +-feedbackLimitLevel, so the loop saturates instead of running away.
constexpr float feedbackLimitLevel = 6.0f;

inline float limitFeedback (float x) noexcept
{
    constexpr float inverseSquare = 1.0f / (feedbackLimitLevel * feedbackLimitLevel);
    return x / std::sqrt (1.0f + x * x * inverseSquare);
}
} // namespace quarlow::dsp
