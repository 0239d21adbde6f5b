#pragma once

#include "EngineClones.h"
#include "PiecewiseTable.h"

#include <cstddef>
#include <cstring>
#include <emmintrin.h>

// The four-lane form's 256-bit vectors pass only between functions forced inline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quarlow::dsp::piecewiseTable
{
// `evaluate` on both lanes of a vector, each lane reading its own piece: the same operations in
// the same order as the scalar form, so each lane gives its result to the bit. Both lanes must
// lie in [0, end) (the caller clamps a lane it replaces afterwards). Always inline: a filter's
// per-sample path in the engine's wide form must not call out to the plain form.
template <int piecesPerUnit, std::size_t numPieces>
__attribute__ ((always_inline)) inline __m128d evaluateLanes (const double (&table)[numPieces][numCoefficients], __m128d a) noexcept
{
    const __m128d t = _mm_mul_pd (a, _mm_set1_pd (static_cast<double> (piecesPerUnit)));
    const __m128i pieces = _mm_cvttpd_epi32 (t);
    const __m128d u = _mm_sub_pd (t, _mm_cvtepi32_pd (pieces));
    const int firstPiece = _mm_cvtsi128_si32 (pieces), secondPiece = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (pieces, 1));
    const double* const first = table[firstPiece];
    const double* const second = table[secondPiece];
    __m128d c[numCoefficients];
    if (firstPiece == secondPiece) // both lanes in one piece: its row read once and spread
    {
#pragma GCC unroll 8
        for (int k = 0; k < numCoefficients; ++k)
            c[k] = _mm_set1_pd (first[k]);
    }
    else
    {
#pragma GCC unroll 8
        for (int k = 0; k < numCoefficients; k += 2)
        {
            const __m128d p = _mm_load_pd (first + k), q = _mm_load_pd (second + k);
            c[k] = _mm_unpacklo_pd (p, q);
            c[k + 1] = _mm_unpackhi_pd (p, q);
        }
    }
    const auto add = [] (__m128d p, __m128d q) noexcept { return _mm_add_pd (p, q); };
    const auto mul = [] (__m128d p, __m128d q) noexcept { return _mm_mul_pd (p, q); };
    const __m128d u2 = mul (u, u);
    const __m128d u4 = mul (u2, u2);
    return add (add (add (c[0], mul (c[1], u)), mul (add (c[2], mul (c[3], u)), u2)),
                mul (add (add (c[4], mul (c[5], u)), mul (add (c[6], mul (c[7], u)), u2)), u4));
}

// Four lanes of doubles (a vector extension of GCC and Clang).
using Quad = double __attribute__ ((vector_size (32)));
using QuadMask = long long __attribute__ ((vector_size (32)));

// |q| in each lane: the sign bits cleared.
__attribute__ ((always_inline)) inline Quad magnitudeOf (Quad q) noexcept
{
    QuadMask bits;
    std::memcpy (&bits, &q, sizeof bits);
    bits &= QuadMask {} + 0x7fffffffffffffffLL;
    Quad magnitude;
    std::memcpy (&magnitude, &bits, sizeof magnitude);
    return magnitude;
}

// Whether every lane of a mask is set, or any is.
__attribute__ ((always_inline)) inline bool allOf (QuadMask m) noexcept
{
    const auto halves = __builtin_shufflevector (m, m, 0, 1) & __builtin_shufflevector (m, m, 2, 3);
    return (halves[0] & halves[1]) != 0;
}
__attribute__ ((always_inline)) inline bool anyOf (QuadMask m) noexcept
{
    const auto halves = __builtin_shufflevector (m, m, 0, 1) | __builtin_shufflevector (m, m, 2, 3);
    return (halves[0] | halves[1]) != 0;
}

// `evaluate` on four lanes, each reading its own piece, each lane the scalar result to the bit;
// all four must lie in [0, end). Each piece's eight coefficients are two rows of four, which
// two transposes turn into each coefficient for the four lanes.
template <int piecesPerUnit, std::size_t numPieces>
__attribute__ ((always_inline)) inline Quad evaluateQuad (const double (&table)[numPieces][numCoefficients], Quad a) noexcept
{
    using Ints = int __attribute__ ((vector_size (16)));
    const Quad t = a * static_cast<double> (piecesPerUnit);
    const Ints pieces = __builtin_convertvector (t, Ints); // truncation, as the scalar cast
    const Quad u = t - __builtin_convertvector (pieces, Quad);
    const Quad u2 = u * u;
    const Quad u4 = u2 * u2;
    const auto polynomial = [&] (const Quad (&c)[numCoefficients]) noexcept QUARLOW_INLINE_LAMBDA
    { return (c[0] + c[1] * u + (c[2] + c[3] * u) * u2) + (c[4] + c[5] * u + (c[6] + c[7] * u) * u2) * u4; };
    // All four lanes in one piece (a quiet signal, small steps): its row read once and spread.
    const Ints same = pieces == __builtin_shufflevector (pieces, pieces, 0, 0, 0, 0);
    if (_mm_movemask_epi8 ((__m128i) same) == 0xffff)
    {
        const double* const shared = table[pieces[0]];
        Quad c[numCoefficients];
#pragma GCC unroll 8
        for (int k = 0; k < numCoefficients; ++k)
            c[k] = Quad { shared[k], shared[k], shared[k], shared[k] }; // not 0 + x, which turns -0 into +0
        return polynomial (c);
    }
    // The rows' byte offsets widened and scaled as one vector, each lane then read out once.
    using Longs = long long __attribute__ ((vector_size (32)));
    const Longs offsets = __builtin_convertvector (pieces, Longs) * (long long) sizeof (table[0]);
    const char* const base = reinterpret_cast<const char*> (table);
    const double* const row[4] = { reinterpret_cast<const double*> (base + offsets[0]), reinterpret_cast<const double*> (base + offsets[1]),
                                   reinterpret_cast<const double*> (base + offsets[2]), reinterpret_cast<const double*> (base + offsets[3]) };
    Quad rows[4][2];
#pragma GCC unroll 8
    for (int lane = 0; lane < 4; ++lane)
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half)
            std::memcpy (&rows[lane][half], row[lane] + 4 * half, sizeof (Quad));
    Quad c[numCoefficients];
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half)
    {
        const Quad even01 = __builtin_shufflevector (rows[0][half], rows[1][half], 0, 4, 2, 6);
        const Quad odd01 = __builtin_shufflevector (rows[0][half], rows[1][half], 1, 5, 3, 7);
        const Quad even23 = __builtin_shufflevector (rows[2][half], rows[3][half], 0, 4, 2, 6);
        const Quad odd23 = __builtin_shufflevector (rows[2][half], rows[3][half], 1, 5, 3, 7);
        c[4 * half] = __builtin_shufflevector (even01, even23, 0, 1, 4, 5);
        c[4 * half + 1] = __builtin_shufflevector (odd01, odd23, 0, 1, 4, 5);
        c[4 * half + 2] = __builtin_shufflevector (even01, even23, 2, 3, 6, 7);
        c[4 * half + 3] = __builtin_shufflevector (odd01, odd23, 2, 3, 6, 7);
    }
    return polynomial (c);
}

// The largest double below `end`, where a lane beyond a table is clamped to read its last piece.
inline __m128d clampBelow (__m128d a, double end) noexcept
{
    return _mm_min_pd (a, _mm_set1_pd (__builtin_nextafter (end, 0.0))); // minpd gives its second operand for a NaN
}
} // namespace quarlow::dsp::piecewiseTable

#pragma GCC diagnostic pop
