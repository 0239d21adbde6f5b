#pragma once

#include "PiecewiseTable.h"

#include <cstddef>
#include <emmintrin.h>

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
    const double* const first = table[_mm_cvtsi128_si32 (pieces)];
    const double* const second = table[_mm_cvtsi128_si32 (_mm_shuffle_epi32 (pieces, 1))];
    __m128d c[numCoefficients];
#pragma GCC unroll 8
    for (int k = 0; k < numCoefficients; k += 2)
    {
        const __m128d p = _mm_load_pd (first + k), q = _mm_load_pd (second + k);
        c[k] = _mm_unpacklo_pd (p, q);
        c[k + 1] = _mm_unpackhi_pd (p, q);
    }
    const auto add = [] (__m128d p, __m128d q) noexcept { return _mm_add_pd (p, q); };
    const auto mul = [] (__m128d p, __m128d q) noexcept { return _mm_mul_pd (p, q); };
    const __m128d u2 = mul (u, u);
    const __m128d u4 = mul (u2, u2);
    return add (add (add (c[0], mul (c[1], u)), mul (add (c[2], mul (c[3], u)), u2)),
                mul (add (add (c[4], mul (c[5], u)), mul (add (c[6], mul (c[7], u)), u2)), u4));
}

// The largest double below `end`, where a lane beyond a table is clamped to read its last piece.
inline __m128d clampBelow (__m128d a, double end) noexcept
{
    return _mm_min_pd (a, _mm_set1_pd (__builtin_nextafter (end, 0.0))); // minpd gives its second operand for a NaN
}
} // namespace quarlow::dsp::piecewiseTable
