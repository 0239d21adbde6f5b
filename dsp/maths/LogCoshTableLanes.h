#pragma once

#include "LogCoshTable.h"
#include "PiecewiseTableLanes.h"

#include <emmintrin.h>

// Kept apart from the generated table (tools/make_piecewise_tables.py writes LogCoshTable.h whole).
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
} // namespace quarlow::dsp
