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
