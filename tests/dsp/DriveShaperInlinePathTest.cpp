#include "dsp/drive/DriveShaper.h"
#include "dsp/maths/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::dsp::sameBits;
} // namespace

// The multiband drive runs its bands through the inline entry point, the voice's main drive
// through the out-of-line one: both must give the same output to the bit and leave the same
// state, through every path of the soft curve (tiny steps, cache misses, both sides of the
// series limit, beyond the table), drive changes, bypass, mode changes and crossfades.
TEST (DriveShaperInlinePath, MatchesTheCallToTheBitInEveryState)
{
    qd::DriveShaper called, inlined;
    called.prepare (96000.0);
    inlined.prepare (96000.0);

    struct Row
    {
        float driveDb;
        int mode; // -1: keep
        float amplitude;
        float frequency; // cycles per sample
    };
    const Row rows[] = { { 12.0f, 0, 0.8f, 0.01f },      { 12.0f, -1, 1.0e-5f, 0.001f }, { 24.0f, -1, 3.0f, 0.003f },
                         { 6.0f, -1, 0.02f, 0.0001f },   { 0.0f, -1, 0.5f, 0.02f },     { 18.0f, 2, 0.7f, 0.005f },
                         { 18.0f, 0, 0.7f, 0.005f },     { 9.0f, 1, 0.4f, 0.02f },      { 9.0f, 0, 40.0f, 0.002f },
                         { 24.0f, -1, 0.0f, 0.0f } };
    long sample = 0;
    for (const auto& row : rows)
    {
        called.setDrive (row.driveDb);
        inlined.setDrive (row.driveDb);
        if (row.mode >= 0)
        {
            called.selectMode (row.mode);
            inlined.selectMode (row.mode);
        }
        for (int i = 0; i < 4000; ++i, ++sample)
        {
            // A sine with a step every 97 samples: smooth stretches and jumps.
            const float x = row.amplitude * static_cast<float> (std::sin (6.283185307179586 * row.frequency * (double) sample))
                            + ((sample / 97) % 2 == 0 ? 0.0f : 0.3f * row.amplitude);
            const float a = called.process (x);
            const float b = inlined.processInline (x);
            ASSERT_TRUE (sameBits (a, b)) << "sample " << sample << ": " << a << " vs " << b;
        }
        ASSERT_TRUE (called.hasSameStateAs (inlined)) << "after drive " << row.driveDb;
    }
}

// The steady diode and fold paths of `process` run only each curve's common case themselves
// and hand the rest to the whole curve, with the curve's gain terms taken once per drive change:
// each output must be the whole curve's (`shape` at the same history) to the bit, through loud
// inputs beyond the diode's table, steps beyond a quarter turn and tiny ones, angles beyond the
// inline sine's reach, and drive changes between stretches.
TEST (DriveShaperInlinePath, SteadyDiodeAndFoldMatchTheWholeCurveToTheBit)
{
    struct Row
    {
        int mode;
        float driveDb;
        float amplitude;
        float frequency; // cycles per sample
    };
    const Row rows[] = { { 1, 6.0f, 0.5f, 0.01f },   { 1, 24.0f, 3.0f, 0.003f },  { 1, 12.0f, 1.0e-4f, 0.001f },
                         { 1, 0.5f, 20.0f, 0.02f },  { 2, 6.0f, 0.5f, 0.01f },    { 2, 24.0f, 2.0f, 0.05f },
                         { 2, 18.0f, 1.0e-6f, 0.001f }, { 2, 24.0f, 5000.0f, 0.01f }, { 2, 3.0f, 0.8f, 0.0002f } };
    for (const int mode : { 1, 2 })
    {
        qd::DriveShaper shaper;
        shaper.prepare (96000.0);
        shaper.selectMode (mode);
        shaper.snapToCurrentMode();
        long sample = 0;
        for (const auto& row : rows)
        {
            if (row.mode != mode)
                continue;
            shaper.setDrive (row.driveDb);
            ASSERT_FALSE (shaper.isSteadySoft() || shaper.isSteadyBypass() || shaper.isCrossfading());
            ASSERT_EQ (shaper.isSteadyFold(), mode == 2);
            for (int i = 0; i < 4000; ++i, ++sample)
            {
                const float x = row.amplitude * static_cast<float> (std::sin (6.283185307179586 * row.frequency * (double) sample))
                                + ((sample / 97) % 2 == 0 ? 0.0f : 0.3f * row.amplitude);
                const float whole = shaper.shape (mode, x);
                const float y = shaper.process (x);
                ASSERT_TRUE (sameBits (whole, y)) << "mode " << mode << " at " << row.driveDb << " dB, sample " << sample << ": " << whole
                                                  << " vs " << y;
            }
        }
    }
}
