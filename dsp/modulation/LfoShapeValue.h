#pragma once

#include "dsp/maths/DspMath.h"
#include "dsp/maths/TrigMath.h"
#include "LfoShape.h"

namespace quarlow::dsp
{
// An LFO shape's value (-1..1) at a phase q in [0, 1); sample-and-hold reads the held value.
// The engine's LFO and the editor's preview both draw through this, so they agree.
inline float lfoShapeValue (LfoShape shape, float q, float heldValue) noexcept
{
    switch (shape)
    {
        // A slow phase changes quadrant seldom: the branching form, the same value.
        case LfoShape::sine:          return fastSinOfSteadyAngle (static_cast<float> (twoPi) * q);
        case LfoShape::triangle:      return q < 0.5f ? 4.0f * q - 1.0f : 3.0f - 4.0f * q;
        case LfoShape::square:        return q < 0.5f ? 1.0f : -1.0f;
        case LfoShape::sampleAndHold: return heldValue;
        default:                      return 0.0f;
    }
}
} // namespace quarlow::dsp
