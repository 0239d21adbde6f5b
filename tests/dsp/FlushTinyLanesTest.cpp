#include "dsp/maths/FlushTinyLanes.h"
#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
float scalarFlush (float s, float tiny)
{
    if (std::abs (s) < tiny)
        s = 0.0f;
    return s;
}
} // namespace

// The filters flush their states four at a time: each float must come out exactly as the scalar
// compare-and-set leaves it, signs of zero, subnormals, NaN and infinities included, whatever
// its neighbours are.
TEST (FlushTinyLanes, EachFloatIsTheScalarFlushToTheBit)
{
    constexpr float tiny = 1.0e-15f;
    const float values[] = { 0.0f, -0.0f, 1.0e-16f, -1.0e-16f, 1.0e-15f, -1.0e-15f, std::nextafter (1.0e-15f, 0.0f),
                             1.0e-14f, -0.5f, 3.0f, std::numeric_limits<float>::denorm_min(), -1.0e-40f,
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN() };
    constexpr int n = (int) (sizeof (values) / sizeof (values[0]));

    struct Four
    {
        float a, b, c, d;
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const float in[4] = { values[i], values[j], values[(i + j) % n], values[(i * 7 + j) % n] };
            std::array<float, 6> array { 1.0f, in[0], in[1], in[2], in[3], 2.0f };
            quarlow::dsp::flushTinyLanes (array.data() + 1, tiny);
            Four object { in[0], in[1], in[2], in[3] };
            quarlow::dsp::flushTinyLanes (object, tiny);
            const float fromObject[4] = { object.a, object.b, object.c, object.d };
            for (int k = 0; k < 4; ++k)
            {
                const float expected = scalarFlush (in[k], tiny);
                ASSERT_TRUE (quarlow::dsp::sameBits (array[(std::size_t) k + 1], expected)) << in[k];
                ASSERT_TRUE (quarlow::dsp::sameBits (fromObject[k], expected)) << in[k];
            }
            ASSERT_EQ (array[0], 1.0f); // the neighbours outside the four stay
            ASSERT_EQ (array[5], 2.0f);
        }
}
