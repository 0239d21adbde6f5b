#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quarlow::dsp
{
// Sets each of four floats whose magnitude is below `tiny` to +0, in one vector (a vector
// extension of GCC and Clang): per float exactly what `if (std::abs (s) < tiny) s = 0` does (a
// NaN is kept, -0 becomes +0), without a compare and branch for each. A filter ringing out into
// silence would otherwise decay into the subnormal range.
namespace flushTinyDetail
{
inline void flushFourFloatsAt (void* address, float tiny) noexcept
{
    using FloatLanes = float __attribute__ ((vector_size (16)));
    using LaneBits = std::int32_t __attribute__ ((vector_size (16)));
    constexpr std::int32_t magnitudeBits = 0x7fffffff;

    FloatLanes v;
    std::memcpy (&v, address, sizeof v);
    const auto magnitude = (FloatLanes) ((LaneBits) v & LaneBits { magnitudeBits, magnitudeBits, magnitudeBits, magnitudeBits });
    v = (FloatLanes) (~(magnitude < FloatLanes { tiny, tiny, tiny, tiny }) & (LaneBits) v);
    std::memcpy (address, &v, sizeof v);
}
} // namespace flushTinyDetail

// Four consecutive floats of an array.
inline void flushTinyLanes (float* firstOfFour, float tiny) noexcept { flushTinyDetail::flushFourFloatsAt (firstOfFour, tiny); }

// One float: below `tiny` in magnitude it becomes 0.
inline float flushTiny (float value, float tiny) noexcept { return std::abs (value) < tiny ? 0.0f : value; }

// An object made of exactly four floats.
template <typename FourFloats>
void flushTinyLanes (FourFloats& values, float tiny) noexcept
{
    static_assert (sizeof (FourFloats) == 4 * sizeof (float) && std::is_trivially_copyable_v<FourFloats>);
    flushTinyDetail::flushFourFloatsAt (&values, tiny);
}
} // namespace quarlow::dsp
