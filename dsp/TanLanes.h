#pragma once

#include "TrigMath.h"

namespace quarlow::dsp
{
// The tangents of TrigMath.h for two angles at once, as the two lanes of one vector (a vector
// extension of GCC and Clang). Each lane performs exactly the scalar operations in the scalar
// order, so every result is the scalar one to the bit; the filters that need several tangents
// per control sample (allpass stages) halve their instruction count this way.
using DoubleLanes = double __attribute__ ((vector_size (16)));

inline DoubleLanes tanKernelLanes (DoubleLanes x) noexcept { return trig::tanKernel (x); }

// tanWithinQuarterPi per lane.
inline DoubleLanes tanWithinQuarterPiLanes (DoubleLanes x) noexcept { return tanKernelLanes (x); }

// tanBelowHalfPi per lane, for angles in [0, pi/2) held in double. Both branches of the scalar
// form are taken in every lane and the wanted one kept: the unwanted reciprocal may be infinite,
// which is harmless (exceptions are masked) and never selected.
inline DoubleLanes tanBelowHalfPiLanes (DoubleLanes a) noexcept
{
    const auto near = a <= trig::quarterPi;
    const DoubleLanes k = tanKernelLanes (near ? a : trig::halfPi - a);
    return near ? k : 1.0 / k;
}
} // namespace quarlow::dsp
