#include "dsp/maths/ExpLogMath.h"
#include "dsp/maths/HyperbolicMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qd = quarlow::dsp;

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

// The table form of exp against the library over its range: zero, tiny, the table's seams (each
// multiple of ln 2 / 64 and the points halfway between, where the rounding of n flips), both ends,
// and a dense sweep.
TEST (ExpByTable, MatchesTheLibraryToAUnitInTheLastPlace)
{
    const auto relativeError = [] (double x)
    { return std::fabs ((long double) qd::expByTable (x) / std::exp ((long double) x) - 1.0L); };
    const double step = std::log (2.0) / 64.0;
    const double rows[] = { 0.0, -0.0, 1.0e-300, -1.0e-300, 1.0e-9, -1.0e-9, 0.5 * step, -0.5 * step, step, -step,
                            63.0 * step, 64.0 * step, 65.5 * step, -64.5 * step, 1.0, -1.0, 8.0, -8.0, 700.0, -700.0 };
    for (double x : rows)
        EXPECT_LT (relativeError (x), 2.5e-16) << "x = " << x;
    EXPECT_EQ (qd::expByTable (0.0), 1.0);

    double worst = 0.0;
    for (double x = -700.0; x <= 700.0; x += 0.000731)
        worst = std::max (worst, (double) relativeError (x));
    EXPECT_LT (worst, 2.5e-16);
}

// The inline log against the library over the whole range of positive normal doubles: the ends,
// one and its neighbours (where the log is tiny and must keep its relative precision), both sides
// of the reduction's seam at powers of two times sqrt(1/2), and dense sweeps near one and across
// the exponents.
TEST (FastLog, MatchesTheLibraryToAFewUnitsInTheLastPlace)
{
    const auto relativeError = [] (double x)
    {
        const long double expected = std::log ((long double) x);
        return expected == 0.0L ? std::fabs ((long double) qd::fastLog (x)) : std::fabs ((qd::fastLog (x) - expected) / expected);
    };
    const double seam = std::sqrt (0.5);
    const double rows[] = { 1.0,
                            std::nextafter (1.0, 2.0),
                            std::nextafter (1.0, 0.0),
                            1.0 + 1.0e-9,
                            1.0 - 1.0e-9,
                            0.5,
                            2.0,
                            3.0,
                            10.0,
                            2.718281828459045,
                            seam,
                            std::nextafter (seam, 0.0),
                            std::nextafter (seam, 1.0),
                            2.0 * seam,
                            std::nextafter (2.0 * seam, 0.0),
                            std::nextafter (2.0 * seam, 2.0),
                            std::ldexp (seam, 40),
                            std::ldexp (seam, -40),
                            1.0e-300,
                            1.0e300,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::epsilon() };
    for (double x : rows)
        EXPECT_LT (relativeError (x), 4.0e-16) << "x = " << x;
    EXPECT_EQ (qd::fastLog (1.0), 0.0);

    double worstNearOne = 0.0;
    for (double x = 0.6; x <= 1.6; x += 0.0000731)
        worstNearOne = std::max (worstNearOne, (double) relativeError (x));
    EXPECT_LT (worstNearOne, 4.0e-16);

    double worstAcross = 0.0;
    for (double e = -1020.0; e <= 1020.0; e += 0.0173)
        worstAcross = std::max (worstAcross, (double) relativeError (std::exp2 (e)));
    EXPECT_LT (worstAcross, 4.0e-16);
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
