#pragma once

#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// Bit-for-bit equality of two floats: unlike ==, it tells 0 from -0 and matches a NaN with
// itself. Two states whose values agree this way behave identically from then on, which is
// what lets a side of the voice be rendered once and copied to the other.
inline bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

inline bool sameBits (double a, double b) noexcept
{
    std::uint64_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}
} // namespace quarlow::dsp
