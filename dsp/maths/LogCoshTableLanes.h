#pragma once

#include "LogCoshTable.h"
#include "PiecewiseTableLanes.h"

#include <cstring>
#include <emmintrin.h>

// Kept apart from the generated table (tools/make_piecewise_tables.py writes LogCoshTable.h whole).
// The four-lane form's 256-bit vectors pass only between functions forced inline.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quarlow::dsp
{
// `logCoshByTable` of both lanes, each lane exactly the scalar result.
inline __m128d logCoshByTableLanes (__m128d v) noexcept
{
    const __m128d a = _mm_andnot_pd (_mm_set1_pd (-0.0), v);
    const __m128d inRange = _mm_cmplt_pd (a, _mm_set1_pd (logCoshTable::end));
    const __m128d poly = piecewiseTable::evaluateLanes<logCoshTable::piecesPerUnit> (
        logCoshTable::table, piecewiseTable::clampBelow (a, logCoshTable::end));
    const __m128d beyond = _mm_sub_pd (a, _mm_set1_pd (logCoshTable::ln2));
    return _mm_or_pd (_mm_and_pd (inRange, poly), _mm_andnot_pd (inRange, beyond));
}

// `logCoshByTable` of four lanes, each lane exactly the scalar result.
__attribute__ ((always_inline)) inline piecewiseTable::Quad logCoshByTableQuad (piecewiseTable::Quad v) noexcept
{
    using Quad = piecewiseTable::Quad;
    using Mask = long long __attribute__ ((vector_size (32)));
    Mask bits;
    std::memcpy (&bits, &v, sizeof bits);
    bits &= Mask {} + 0x7fffffffffffffffLL;
    Quad a;
    std::memcpy (&a, &bits, sizeof a);
    const Mask inRange = a < logCoshTable::end;
    const Quad below = (Quad {} + __builtin_nextafter (logCoshTable::end, 0.0));
    const Quad poly = piecewiseTable::evaluateQuad<logCoshTable::piecesPerUnit> (logCoshTable::table, a < below ? a : below);
    return inRange ? poly : a - logCoshTable::ln2;
}
} // namespace quarlow::dsp

#pragma GCC diagnostic pop
