#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTable.h"
#include "dsp/maths/TanhTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
namespace qd = quarlow::dsp;

// tanh correctly rounded to float (long double holds enough bits for the rounding to be right
// but for inputs far closer to a boundary than any a sweep meets).
float referenceTanh (float v) { return static_cast<float> (std::tanh (static_cast<long double> (v))); }

// How many floats lie between a and b (of the same sign): their bit patterns count floats.
std::int64_t floatsApart (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof ia);
    std::memcpy (&ib, &b, sizeof ib);
    return std::abs (static_cast<std::int64_t> (ia) - static_cast<std::int64_t> (ib));
}
} // namespace

// The filters' feedback saturator must give the float the library's tanh rounds to: a dense
// sweep over every table piece (both ends of each), tiny inputs where only a relative error
// keeps the result right, and past the table's end. A rare one-unit difference at a rounding
// boundary is all it may show.
TEST (TanhByTable, GivesTheCorrectlyRoundedFloatAcrossItsRange)
{
    int differing = 0, total = 0;
    const auto check = [&] (float v)
    {
        for (float s : { v, -v })
        {
            const float got = qd::tanhByTable (s), expected = referenceTanh (s);
            ++total;
            if (got != expected)
            {
                ++differing;
                ASSERT_LE (floatsApart (got, expected), 1) << "v = " << s;
            }
        }
    };

    for (float v = 0.0f; v < 12.0f; v += 1.0f / 8192.0f)
        check (v);
    for (int piece = 1; piece <= 80; ++piece)
    {
        const float boundary = static_cast<float> (piece) / 8.0f;
        check (std::nextafter (boundary, 0.0f));
        check (boundary);
    }
    for (float v = 1.0e-30f; v < 0.01f; v *= 1.37f)
        check (v);

    EXPECT_LE (differing, total / 10000) << differing << " of " << total << " differ by one unit";
}

// Signs and non-finite inputs as tanh has them: odd, -0 stays -0, infinities saturate, a NaN
// passes through (the voice's guard must still see it), and a subnormal is its own tanh.
TEST (TanhByTable, KeepsSignsAndNonFiniteInputs)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float v, expected;
    } rows[] = { { 0.0f, 0.0f }, { 10.0f, 1.0f }, { -10.0f, -1.0f }, { 1.0e30f, 1.0f }, { inf, 1.0f }, { -inf, -1.0f },
                 { 1.0e-40f, 1.0e-40f }, { -1.0e-40f, -1.0e-40f } };
    for (const auto& row : rows)
        EXPECT_EQ (qd::tanhByTable (row.v), row.expected) << "v = " << row.v;

    EXPECT_TRUE (std::signbit (qd::tanhByTable (-0.0f)));
    EXPECT_FALSE (std::signbit (qd::tanhByTable (0.0f)));
    EXPECT_TRUE (std::isnan (qd::tanhByTable (std::numeric_limits<float>::quiet_NaN())));

    // It agrees with the float tanh the filters took before, but for the same rare roundings.
    int differing = 0;
    for (float v = -9.0f; v < 9.0f; v += 0.001f)
        differing += qd::tanhByTable (v) != qd::fastTanh (v);
    EXPECT_LE (differing, 3);
}

namespace
{
// log(cosh(v)) without cancellation at either end (cosh v - 1 = 2 sinh^2(v/2) near zero).
long double referenceLogCosh (long double v)
{
    const long double a = std::fabs (v);
    if (a < 1.0L)
    {
        const long double s = std::sinh (0.5L * a);
        return std::log1p (2.0L * s * s);
    }
    return a + std::log1p (std::exp (-2.0L * a)) - 0.693147180559945309417232121458176568L;
}

double ulpAt (double v) { return std::nextafter (std::abs (v), std::numeric_limits<double>::infinity()) - std::abs (v); }
} // namespace

// The character stage divides differences of log cosh by steps down to 0.001 and multiplies
// them by up to 1/k: what must hold is the value to the rounding of max(|v|, 1) and, above
// all, the slope between two points, across every piece boundary and past the table's end.
TEST (LogCoshByTable, HoldsValueAndSlopeToDoublePrecision)
{
    double worstSlope = 0.0;
    for (double v = 0.0; v < 24.0; v += 1.0 / 4096.0 + 1.0e-9)
        for (double sign : { 1.0, -1.0 })
        {
            const double x = sign * v;
            ASSERT_NEAR (qd::logCoshByTable (x), (double) referenceLogCosh (x), 2.0 * ulpAt (std::max (v, 1.0))) << "v = " << x;

            for (double step : { 0.001, 0.01, 0.1 })
            {
                const long double exact = (referenceLogCosh (x + step) - referenceLogCosh (x)) / step;
                const double got = (qd::logCoshByTable (x + step) - qd::logCoshByTable (x)) / step;
                const double rounding = 4.0 * ulpAt (std::max (v + step, 1.0)) / step;
                worstSlope = std::max (worstSlope, std::abs (got - (double) exact) - rounding);
            }
        }
    EXPECT_LT (worstSlope, 1.0e-13);

    EXPECT_NEAR (qd::logCoshByTable (0.0), 0.0, 1.0e-16);
    EXPECT_EQ (qd::logCoshByTable (1.0e300), 1.0e300);
    EXPECT_EQ (qd::logCoshByTable (-std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    EXPECT_TRUE (std::isnan (qd::logCoshByTable (std::numeric_limits<double>::quiet_NaN())));
}
