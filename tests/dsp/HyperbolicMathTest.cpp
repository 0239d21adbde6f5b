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
