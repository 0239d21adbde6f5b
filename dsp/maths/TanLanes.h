#pragma once

#include "TrigMath.h"

namespace quarlow::dsp
{
// The tangents of TrigMath.h for two angles at once, as the two lanes of one vector (a vector
// extension of GCC and Clang). Each lane performs exactly the scalar operations in the scalar
// order, so every result is the scalar one to the bit; the filters that need several tangents
// per control sample (allpass stages) halve their instruction count this way.
using DoubleLanes = double __attribute__ ((vector_size (16)));

// tanWithinQuarterPi per lane.
inline DoubleLanes tanWithinQuarterPiLanes (DoubleLanes x) noexcept { return trig::tanKernel (x); }
} // namespace quarlow::dsp
