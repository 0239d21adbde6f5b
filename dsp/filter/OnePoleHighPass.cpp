/*
 * Derives the high-pass coefficient from rate and cutoff, taking the exponential only when the
 * clamped cutoff changes or prepare runs.
 */
#include "OnePoleHighPass.h"

#include "dsp/maths/DspMath.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
void OnePoleHighPass::prepare (double rate, float cutoffHz) noexcept
{
    sampleRate = rate;
    // No clamped cutoff is negative, so setCutoff cannot return early with the old rate's
    // coefficient.
    cutoff = -1.0f; // force the recomputation
    setCutoff (cutoffHz);
    reset();
}

void OnePoleHighPass::setCutoff (float cutoffHz) noexcept
{
    const float upper = sampleRate > 0.0 ? static_cast<float> (0.45 * sampleRate) : 20000.0f;
    const float clamped = std::clamp (cutoffHz, 0.0f, upper);
    if (clamped == cutoff)
        return;

    cutoff = clamped;
    // A 10 Hz cutoff at 44100 Hz gives about 0.9986.
    coefficient = sampleRate > 0.0
                      ? static_cast<float> (std::exp (-twoPi * static_cast<double> (clamped) / sampleRate))
                      : 0.0f;
}
} // namespace quarlow::dsp
