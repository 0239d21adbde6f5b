#pragma once

namespace quarlow::dsp
{
// Two-sample PolyBLEP residual for a phase t in cycles and a phase step dt per sample.
// It runs from -1 just after a discontinuity to +1 just before one, so it corrects a step of
// height 2: a step of height h takes h/2 times this residual on each side.
inline float polyBlepResidual (float t, float dt) noexcept
{
    if (dt <= 0.0f)
        return 0.0f;

    if (t < dt)
    {
        const float u = t / dt;
        return 2.0f * u - u * u - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const float u = (t - 1.0f) / dt;
        return u * u + 2.0f * u + 1.0f;
    }

    return 0.0f;
}
} // namespace quarlow::dsp
