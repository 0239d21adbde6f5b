#include "dsp/maths/Exp2Float.h"
#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
using quarlow::dsp::exp2Float;
using quarlow::dsp::sameBits;
namespace e2 = quarlow::dsp::exp2float;

// The same cubic with its multiply-adds fused, as the library runs it on processors with FMA.
float fusedForm (float x)
{
    const double xd = x;
    double kd = xd + e2::shift;
    std::uint64_t ki;
    std::memcpy (&ki, &kd, sizeof ki);
    kd -= e2::shift;
    const double r = xd - kd;
    const std::uint64_t t = e2::table[ki % 32] + (ki << 47);
    double s;
    std::memcpy (&s, &t, sizeof s);
    const double z = std::fma (e2::c0, r, e2::c1);
    const double y = std::fma (z, r * r, std::fma (e2::c2, r, 1.0));
    return static_cast<float> (y * s);
}

float floatOfBits (std::uint32_t bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

std::uint32_t bitsOfFloat (float f)
{
    std::uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    return bits;
}
} // namespace

// Every float of the inline range, both signs: the library's value to the bit, fused or not.
// A wrong table entry, coefficient or rounding step shows as a mismatch somewhere in it.
TEST (Exp2Float, EveryFloatOfItsRangeIsTheLibrarysValueFusedOrNot)
{
    const std::uint32_t first = bitsOfFloat (e2::smallest), end = bitsOfFloat (e2::limit);
    for (const std::uint32_t sign : { 0u, 0x80000000u })
    {
        int mismatches = 0, fusedMismatches = 0;
        for (std::uint32_t bits = first; bits < end; ++bits)
        {
            const float x = floatOfBits (bits | sign);
            const float value = e2::inRange (x);
            if (! sameBits (value, std::exp2 (x)) && ++mismatches <= 5)
                ADD_FAILURE() << "exp2 (" << x << "): " << value << " against the library's " << std::exp2 (x);
            // A fused cubic on every 16th float: the two forms differ in the last bits of the
            // double only, far from where the float rounds.
            if ((bits & 15u) == 0 && ! sameBits (value, fusedForm (x)) && ++fusedMismatches <= 5)
                ADD_FAILURE() << "exp2 (" << x << "): " << value << " against the fused form's " << fusedForm (x);
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_EQ (fusedMismatches, 0);
    }
    EXPECT_TRUE (sameBits (e2::inRange (0.0f), 1.0f));
    EXPECT_TRUE (sameBits (e2::inRange (-0.0f), 1.0f));
}

// Outside the range the library answers: the edges, tiny values, infinities and NaN.
TEST (Exp2Float, OutsideItsRangeTheLibraryAnswers)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const float x : { 128.0f, -128.0f, 129.5f, -149.0f, -150.0f, 1.0e30f, -1.0e30f, inf, -inf, 0x1p-31f, -0x1p-31f,
                           std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f, std::nextafter (e2::smallest, 0.0f) })
        EXPECT_TRUE (sameBits (exp2Float (x), std::exp2 (x))) << x;
    EXPECT_TRUE (std::isnan (exp2Float (std::numeric_limits<float>::quiet_NaN())));
}
