#pragma once

#include "PiecewiseTableLanes.h"
#include "TanhTable.h"

#include <array>
#include <emmintrin.h>

namespace quarlow::dsp
{
// `tanhByTable` of two values in the lanes of one vector, each exactly the scalar result; a
// value beyond the table (or a NaN) sends both through the scalar form. Always inline, as
// `evaluateLanes` is.
__attribute__ ((always_inline)) inline std::array<float, 2> tanhByTablePair (float first, float second) noexcept
{
    const __m128d x = _mm_cvtps_pd (_mm_setr_ps (first, second, 0.0f, 0.0f));
    const __m128d a = _mm_andnot_pd (_mm_set1_pd (-0.0), x);
    if (_mm_movemask_pd (_mm_cmplt_pd (a, _mm_set1_pd (tanhTable::end))) != 3)
        return { tanhByTable (first), tanhByTable (second) };
    const __m128 y = _mm_cvtpd_ps (_mm_mul_pd (x, piecewiseTable::evaluateLanes<tanhTable::piecesPerUnit> (tanhTable::table, a)));
    return { _mm_cvtss_f32 (y), _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1)) };
}
} // namespace quarlow::dsp
