#pragma once

#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// exp and log in double for the shapers and solvers that need one per sample: inline, without
// the library's call, error handling and rounding-mode care. They stay within a few units in the
// last place of double (checked against the library in the tests), far below the float
// resolution of the audio they shape.
namespace explog
{
// A polynomial c[0] + c[1] z + ... in Estrin's form, pairs of terms side by side, so that the
// processor need not wait on a long chain of multiply-adds.
inline double estrin13 (double z, const double (&c)[14]) noexcept
{
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double p01 = c[0] + c[1] * z, p23 = c[2] + c[3] * z, p45 = c[4] + c[5] * z;
    const double p67 = c[6] + c[7] * z, p89 = c[8] + c[9] * z, pab = c[10] + c[11] * z;
    const double pcd = c[12] + c[13] * z;
    const double q0 = p01 + p23 * z2, q1 = p45 + p67 * z2, q2 = p89 + pab * z2;
    return (q0 + q1 * z4) + (q2 + pcd * z4) * z8;
}

// A polynomial of degree 10 in z, c[0] + c[1] z + ... + c[10] z^10, in Estrin's form: pairs
// of terms and powers of z side by side, so that the processor need not wait on a chain of
// ten multiply-adds in a row (the shapers call these several times per sample).
inline double estrin10 (double z, const double (&c)[11]) noexcept
{
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double p01 = c[0] + c[1] * z, p23 = c[2] + c[3] * z, p45 = c[4] + c[5] * z;
    const double p67 = c[6] + c[7] * z, p89 = c[8] + c[9] * z;
    const double q0 = p01 + p23 * z2, q1 = p45 + p67 * z2, q2 = p89 + c[10] * z2;
    return (q0 + q1 * z4) + q2 * z8;
}

// 1.5 * 2^52: adding it rounds a double below 2^51 in magnitude to an integer, which then
// sits in the low bits of the sum.
constexpr double roundingShift = 6755399441055744.0;
constexpr double log2e = 1.4426950408889634074;
// ln 2 in two parts; the first has trailing zero bits, so k * ln2High is exact for |k| < 2048.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;

inline std::int64_t bitsOf (double v) noexcept
{
    std::int64_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

inline double fromBits (std::int64_t b) noexcept
{
    double v;
    std::memcpy (&v, &b, sizeof v);
    return v;
}
} // namespace explog

// e^x for x in [-708, 709], where the result is a normal double; arguments beyond are held at
// those ends (so +-infinity give about 3e-308 and 8e307) and a NaN passes through.
inline double fastExp (double x) noexcept
{
    using namespace explog;
    // Taylor coefficients 1/n!: on |r| <= ln2 / 2 the first term left out is below 2e-18.
    static constexpr double c[14] = { 1.0, 1.0, 0.5, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0,
                                      1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0, 1.0 / 39916800.0,
                                      1.0 / 479001600.0, 1.0 / 6227020800.0 };
    x = x < -708.0 ? -708.0 : x; // comparisons with a NaN are false: it stays
    x = x > 709.0 ? 709.0 : x;

    // x = k ln2 + r with k an integer and |r| <= ln2 / 2; e^x = 2^k e^r.
    const double shifted = x * log2e + roundingShift;
    const double k = shifted - roundingShift;
    const std::int64_t n = bitsOf (shifted) - bitsOf (roundingShift);
    const double r = (x - k * ln2High) - k * ln2Low;
    // Shifted as unsigned: a NaN argument makes n meaningless (the result is NaN anyway), and a
    // signed shift of it would be undefined.
    const double scale = fromBits (static_cast<std::int64_t> (static_cast<std::uint64_t> (n + 1023) << 52));
    return estrin13 (r, c) * scale;
}

// The natural log for x a positive normal double, within a unit or two in the last place (checked
// against the library in the tests); zero, negatives, subnormals, infinities and NaN are outside
// its domain and give meaningless values. Inline for the solvers that start from a log each sample.
inline double fastLog (double x) noexcept
{
    using namespace explog;
    // 1/(2n + 3) for n = 0...: log(1 + f) = 2 atanh(s) with s = f / (2 + f), a series in s^2
    // whose first term left out is below 1e-18 of the result for |s| <= 0.1716.
    static constexpr double c[11] = { 1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
                                      1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0 };
    // x = 2^k m with m in [sqrt(1/2), sqrt(2)): the bits of x less those of sqrt(1/2) carry k in
    // their exponent field; taking k << 52 from the bits of x leaves m.
    constexpr std::int64_t bitsOfSqrtHalf = 0x3fe6a09e667f3bcdLL;
    const std::int64_t bits = bitsOf (x);
    const std::int64_t k = (bits - bitsOfSqrtHalf) >> 52;
    const double m = fromBits (bits - static_cast<std::int64_t> (static_cast<std::uint64_t> (k) << 52));
    const double f = m - 1.0; // exact
    const double s = f / (2.0 + f);
    const double z = s * s;
    // 2 atanh(s) = 2s + 2s z Q(z) and 2s = f - s f, so log(1 + f) = f - s (f - 2 z Q(z)): f is
    // exact and the rounded part is small beside it.
    const double r = 2.0 * z * estrin10 (z, c);
    const double logM = f - s * (f - r);
    const double kd = static_cast<double> (k);
    return kd * ln2High + (kd * ln2Low + logM);
}

} // namespace quarlow::dsp
