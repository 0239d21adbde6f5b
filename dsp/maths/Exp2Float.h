#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// 2^x in float, inline, giving for 0 and every float 2^-30 <= |x| < 128 the very value the C library's exp2f
// gives on this platform (glibc's table method: 2^(k/32) from a table times a cubic in the
// rest, worked out in double and rounded to float once); the tests compare the two over every
// such float. Elsewhere (nearer 0 the result is 1 or just below it anyway), and for NaN, the
// library is called. Sounds that moved a pitch
// or a cutoff through the library keep every sample with it, while the call, its error
// handling and its dispatch leave the per-sample loops.
//
// The cubic's multiply-adds are rounded one by one: the library fuses them on processors with
// FMA, but over the float range the result rounds to the same float either way (also checked
// in the tests), so both engine clones may take this form.
namespace exp2float
{
// The bits of 2^(i/32) less i << 47, so that adding the shifted index below restores them and
// adds the integer part to the exponent in one step.
inline constexpr std::uint64_t table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b, 0x3fef54873168b9aa,
    0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb, 0x3feedea64c123422, 0x3feece086061892d,
    0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429, 0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74,
    0x3feea11473eb0187, 0x3feea589994cce13, 0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d,
    0x3feee89f995ad3ad, 0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
// 2^r on |r| <= 1/64 as 1 + c2 r + c1 r^2 + c0 r^3.
constexpr double c0 = 0x1.c6af84b912394p-5, c1 = 0x1.ebfce50fac4f3p-3, c2 = 0x1.62e42ff0c52d6p-1;
// 1.5 * 2^52 / 32: adding it rounds x to a multiple of 1/32, whose count sits in the low bits.
constexpr double shift = 0x1.8p+52 / 32;

// For x = 0 and 2^-30 <= |x| < 128 only.
constexpr float smallest = 0x1p-30f, limit = 128.0f;
inline float inRange (float x) noexcept
{
    const double xd = x;
    double kd = xd + shift;
    std::uint64_t ki;
    std::memcpy (&ki, &kd, sizeof ki);
    kd -= shift;
    const double r = xd - kd;
    const std::uint64_t t = table[ki % 32] + (ki << 47);
    double s;
    std::memcpy (&s, &t, sizeof s);
    const double z = c0 * r + c1;
    const double r2 = r * r;
    double y = c2 * r + 1.0;
    y = z * r2 + y;
    return static_cast<float> (y * s);
}
} // namespace exp2float

inline float exp2Float (float x) noexcept
{
    const float a = std::abs (x);
    return a < exp2float::limit && a >= exp2float::smallest ? exp2float::inRange (x) : std::exp2 (x);
}
} // namespace quarlow::dsp
