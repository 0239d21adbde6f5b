#pragma once

#include <array>
#include <cstring>

namespace quarlow::dsp::restart_crossfade
{
// The blend of four samples of a restart's crossfade in a row, the first with `remaining` of its
// `length` samples left: in the lanes of one vector, each lane the per-sample blend's operations
// in their order (the new wave's share, the smoothstep of the part done, times the new value, plus
// the rest times the old one), so every sample is the per-sample one to the bit.
__attribute__ ((always_inline)) inline void blendFour (float* values, const std::array<float, 4>& olds, int remaining, int length) noexcept
{
    using FloatQuad = float __attribute__ ((vector_size (16)));
    using IntQuad = int __attribute__ ((vector_size (16)));
    const IntQuad left = { remaining, remaining - 1, remaining - 2, remaining - 3 };
    const FloatQuad x = 1.0f - __builtin_convertvector (left, FloatQuad) / static_cast<float> (length);
    const FloatQuad s = x * x * (3.0f - 2.0f * x);
    FloatQuad value, old;
    std::memcpy (&value, values, sizeof value);
    std::memcpy (&old, olds.data(), sizeof old);
    value = (1.0f - s) * old + s * value;
    std::memcpy (values, &value, sizeof value);
}
} // namespace quarlow::dsp::restart_crossfade
