#include "dsp/ExpLogMath.h"
#include "dsp/HyperbolicMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
namespace qd = quarlow::dsp;

constexpr long double ln2 = 0.693147180559945309417232121458176568L;

// Without cancellation at either end: cosh v - 1 = 2 sinh^2(v/2) near zero.
long double referenceLogCosh (long double v)
{
    const long double a = std::fabs (v);
    if (a < 1.0L)
    {
        const long double s = std::sinh (0.5L * a);
        return std::log1p (2.0L * s * s);
    }
    return a + std::log1p (std::exp (-2.0L * a)) - ln2;
}

// Unit in the last place of a double at v.
double ulpAt (double v) { return std::nextafter (std::abs (v), std::numeric_limits<double>::infinity()) - std::abs (v); }
} // namespace

// The inline exp against the library over its whole range: zero, tiny, both ends, and a dense
// sweep; beyond the ends it holds, and a NaN passes through.
TEST (FastExp, MatchesTheLibraryToAFewUnitsInTheLastPlace)
{
    const double rows[] = { 0.0, -0.0, 1.0e-300, -1.0e-300, 1.0e-9, 0.5, -0.5, 0.34657359, 0.34657360, 1.0, -1.0,
                            20.0, -40.0, 88.7, -103.9, 300.0, -600.0, 708.9, -707.9, 709.0, -708.0 };
    for (double x : rows)
        EXPECT_NEAR (qd::fastExp (x), std::exp (x), 5.0e-16 * std::exp (x)) << "x = " << x;

    double worst = 0.0;
    for (double x = -708.0; x <= 709.0; x += 0.0137)
        worst = std::max (worst, std::abs (qd::fastExp (x) / (double) std::exp ((long double) x) - 1.0));
    EXPECT_LT (worst, 5.0e-16);

    EXPECT_EQ (qd::fastExp (800.0), qd::fastExp (709.0));
    EXPECT_EQ (qd::fastExp (-std::numeric_limits<double>::infinity()), qd::fastExp (-708.0));
    EXPECT_GT (qd::fastExp (-708.0), 0.0);
    EXPECT_TRUE (std::isnan (qd::fastExp (std::numeric_limits<double>::quiet_NaN())));
}

// log(cosh) must hold its absolute error to the rounding of |v| - ln 2 + log(1 + e^(-2|v|)),
// two units in the last place of max(|v|, 1): the anti-aliased shapers divide differences of
// it by steps down to 0.001, so an error of 1e-13 would already reach float resolution.
// Checked across the series, every table piece (ends included) and past the table.
TEST (LogCosh, StaysWithinOneUnitInTheLastPlaceEverywhere)
{
    struct Row
    {
        double v;
        long double expected;
    };
    const Row exactRows[] = { { 0.0, 0.0L }, { 1.0e-300, 0.0L }, { -1.0e-8, 5.0e-17L }, { 1.0e3, 1.0e3L - ln2 },
                              { -1.0e300, 1.0e300L } };
    for (const auto& row : exactRows)
        EXPECT_NEAR (qd::logCosh (row.v), (double) row.expected, ulpAt ((double) row.expected)) << "v = " << row.v;

    double worstSeriesRelative = 0.0;
    for (double v = 0.0; v < 24.0; v += 1.0 / 4096.0 + 1.0e-9)
        for (double sign : { 1.0, -1.0 })
        {
            const long double expected = referenceLogCosh (sign * v);
            const double error = std::abs ((double) (qd::logCosh (sign * v) - expected));
            if (v > 0.0 && v < 0.25)
                worstSeriesRelative = std::max (worstSeriesRelative, error / (double) expected);
            ASSERT_LE (error, 2.0 * ulpAt (std::max (v, 1.0))) << "v = " << sign * v;
        }
    EXPECT_LT (worstSeriesRelative, 5.0e-16) << "the series keeps relative precision near zero";

    // Both sides of every piece boundary and the table's ends.
    for (int piece = 0; piece <= 79; ++piece)
    {
        const double edge = 0.25 + piece * 0.25;
        for (double v : { std::nextafter (edge, 0.0), edge, std::nextafter (edge, 100.0) })
            EXPECT_NEAR (qd::logCosh (v), (double) referenceLogCosh (v), 2.0 * ulpAt (std::max (v, 1.0))) << "v = " << v;
    }

    EXPECT_EQ (qd::logCosh (std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE (std::isnan (qd::logCosh (std::numeric_limits<double>::quiet_NaN())));
}

TEST (FastTanh, RoundsToTheCorrectFloatAndKeepsDoublePrecision)
{
    double worst = 0.0;
    int misrounded = 0;
    for (double v = -25.0; v <= 25.0; v += 0.000731)
    {
        const long double expected = std::tanh ((long double) v);
        if (expected != 0.0L)
            worst = std::max (worst, (double) std::fabs ((qd::fastTanh (v) - expected) / expected));
        const float f = static_cast<float> (v);
        misrounded += qd::fastTanh (f) != static_cast<float> (std::tanh ((long double) f));
    }
    EXPECT_LT (worst, 1.0e-15);
    EXPECT_EQ (misrounded, 0);
    EXPECT_EQ (qd::fastTanh (0.0), 0.0);
    EXPECT_EQ (qd::fastTanh (1.0e-300), 1.0e-300);
    EXPECT_EQ (qd::fastTanh (-std::numeric_limits<double>::infinity()), -1.0);
    EXPECT_TRUE (std::isnan (qd::fastTanh (std::numeric_limits<double>::quiet_NaN())));
}
