#include "dsp/maths/LogCoshTableLanes.h"
#include "dsp/maths/PiecewiseTableLanes.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TanhTableLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// The four-lane forms are forced inline: the calling convention the compiler notes for their
// 256-bit vectors never comes into play.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace
{
namespace qd = quarlow::dsp;

// Pieces' edges, the tables' ends and what lies beyond them, signs, zeros, NaN and infinities.
std::vector<double> probeValues()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values { 0.0, -0.0, 1.0e-300, 1.0e-9, 0.03125, 0.0625, std::nextafter (0.0625, 0.0), 0.4, 1.0, 2.7,
                                 9.99, std::nextafter (10.0, 0.0), 10.0, 17.3, std::nextafter (20.0, 0.0), 20.0, 20.5, 1.0e300,
                                 inf, std::numeric_limits<double>::quiet_NaN() };
    for (double v = 0.001; v < 25.0; v = v * 1.37 + 0.011)
        values.push_back (v);
    const auto n = values.size();
    for (std::size_t i = 0; i < n; ++i)
        values.push_back (-values[i]);
    return values;
}

double lane (__m128d v, int index)
{
    alignas (16) double lanes[2];
    _mm_store_pd (lanes, v);
    return lanes[index];
}
} // namespace

// Both stereo sides' soft curves read the tables as the two lanes of a vector (the multiband
// drive's as four): each lane must be the scalar result to the bit, whatever the other lanes
// hold (their own pieces, beyond the table, NaN).
TEST (PiecewiseTableLanes, EachLaneIsTheScalarResultToTheBit)
{
    const auto values = probeValues();
    const auto n = values.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
        {
            const double p = values[i], q = values[j];
            // Four lanes (the multiband drive's soft bands): two more values beside these.
            const qd::piecewiseTable::Quad four = { p, q, values[(i + 7) % n], values[(j + 3) % n] };
            const auto logCoshFour = qd::logCoshByTableQuad (four);
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE (qd::sameBits (logCoshFour[k], qd::logCoshByTable (four[k]))) << four[k] << " in lane " << k;

            const __m128d v = _mm_set_pd (q, p);
            const __m128d logCosh = qd::logCoshByTableLanes (v);
            ASSERT_TRUE (qd::sameBits (lane (logCosh, 0), qd::logCoshByTable (p))) << p << " beside " << q;
            ASSERT_TRUE (qd::sameBits (lane (logCosh, 1), qd::logCoshByTable (q))) << q << " beside " << p;

            // The delay's two feedback paths take their tanh as a pair, in float.
            const auto f = static_cast<float> (p), g = static_cast<float> (q);
            const auto tanhPair = qd::tanhByTablePair (f, g);
            ASSERT_TRUE (qd::sameBits (tanhPair[0], qd::tanhByTable (f))) << f << " beside " << g;
            ASSERT_TRUE (qd::sameBits (tanhPair[1], qd::tanhByTable (g))) << g << " beside " << f;

            // The tanh table, inside its range (the caller clamps, as evaluateLanes asks).
            const double a = std::abs (p), b = std::abs (q);
            if (! (a < qd::tanhTable::end && b < qd::tanhTable::end))
                continue;
            const __m128d tanhLanes = qd::piecewiseTable::evaluateLanes<qd::tanhTable::piecesPerUnit> (qd::tanhTable::table, _mm_set_pd (b, a));
            ASSERT_TRUE (qd::sameBits (lane (tanhLanes, 0), qd::piecewiseTable::evaluate<qd::tanhTable::piecesPerUnit> (qd::tanhTable::table, a))) << a;
            ASSERT_TRUE (qd::sameBits (lane (tanhLanes, 1), qd::piecewiseTable::evaluate<qd::tanhTable::piecesPerUnit> (qd::tanhTable::table, b))) << b;
            const qd::piecewiseTable::Quad inside = { a, b, b, a };
            const auto tanhFour = qd::piecewiseTable::evaluateQuad<qd::tanhTable::piecesPerUnit> (qd::tanhTable::table, inside);
            for (int k = 0; k < 4; ++k)
                ASSERT_TRUE (qd::sameBits (tanhFour[k], qd::piecewiseTable::evaluate<qd::tanhTable::piecesPerUnit> (qd::tanhTable::table, inside[k]))) << inside[k];
        }
}
