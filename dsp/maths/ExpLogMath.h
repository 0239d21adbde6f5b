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

// fastExp for a caller whose argument already lies in [-708, 709] (or is a NaN): the same
// result without the two clamps.
inline double expInRange (double x) noexcept
{
    // Taylor coefficients 1/n!: on |r| <= ln2 / 2 the first term left out is below 2e-18.
    static constexpr double c[14] = { 1.0, 1.0, 0.5, 1.0 / 6.0, 1.0 / 24.0, 1.0 / 120.0, 1.0 / 720.0, 1.0 / 5040.0,
                                      1.0 / 40320.0, 1.0 / 362880.0, 1.0 / 3628800.0, 1.0 / 39916800.0,
                                      1.0 / 479001600.0, 1.0 / 6227020800.0 };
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
} // namespace explog

// e^x for x in [-708, 709], where the result is a normal double; arguments beyond are held at
// those ends (so +-infinity give about 3e-308 and 8e307) and a NaN passes through.
inline double fastExp (double x) noexcept
{
    x = x < -708.0 ? -708.0 : x; // comparisons with a NaN are false: it stays
    x = x > 709.0 ? 709.0 : x;
    return explog::expInRange (x);
}

namespace explog
{
// 2^(j/64) for j = 0..63, each the double nearest the exact value.
alignas (64) inline constexpr double twoToSixtyFourths[64] = {
    0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0,
    0x1.0b5586cf9890fp+0, 0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0,
    0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0, 0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0,
    0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0, 0x1.2d285a6e4030bp+0,
    0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0,
    0x1.4bfdad5362a27p+0, 0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0,
    0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0, 0x1.6247eb03a5585p+0, 0x1.6623882552225p+0,
    0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0, 0x1.75feb564267c9p+0,
    0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0,
    0x1.9c49182a3f090p+0, 0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0,
    0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0, 0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0,
    0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0, 0x1.d072d4a07897cp+0,
    0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
};
} // namespace explog

// e^x for |x| <= 700 by a table of 2^(j/64) and a short polynomial, for a solver that knows its
// argument's range: within a unit or so in the last place of double (checked against the library
// in the tests), with fewer operations than fastExp and without its holding of the ends. Beyond
// that range, and for a NaN, the value is meaningless.
inline double expByTable (double x) noexcept
{
    using namespace explog;
    constexpr double sixtyFourOverLn2 = 64.0 * log2e;
    // ln 2 / 64 in two parts, the first with trailing zero bits: n * its first part is exact.
    constexpr double ln2By64High = ln2High / 64.0;
    constexpr double ln2By64Low = ln2Low / 64.0;
    // x = n ln2/64 + r with n an integer and |r| <= ln2/128; e^x = 2^(n >> 6) 2^((n & 63)/64) e^r.
    const double shifted = x * sixtyFourOverLn2 + roundingShift;
    const double nd = shifted - roundingShift;
    const std::int64_t n = bitsOf (shifted) - bitsOf (roundingShift);
    const double r = (x - nd * ln2By64High) - nd * ln2By64Low;
    // e^r - 1 by Taylor to r^5: the first term left out is below 4e-17 of the result.
    const double r2 = r * r;
    const double q = r + r2 * ((0.5 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));
    // The power of two goes into the exponent field of the table's entry (n >> 6, arithmetic).
    const std::int64_t k = n >> 6;
    const double scale = fromBits (bitsOf (twoToSixtyFourths[n & 63]) + static_cast<std::int64_t> (static_cast<std::uint64_t> (k) << 52));
    return scale + scale * q;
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
