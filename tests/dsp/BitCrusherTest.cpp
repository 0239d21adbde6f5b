/*
 * Checks the bit crusher's quantiser, sample hold, jitter, dither and dry/wet mix against values
 * worked out by hand. Most tests set parameters by name on a MasterFxRig, run a stereo pair
 * through it in place and inspect the result; the last drives a BitCrusher directly to control the
 * block sizes. The hold tests feed a saw whose neighbouring samples stay distinct after
 * quantising, so that runLengths can read the hold time off the output.
 */
#include "MasterFxTestRig.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>

using namespace quarlow::test::masterfx;

namespace
{
// Sets the mix to 1, so the output is the crushed signal alone; a test wanting another mix must
// set it after this call.
void fullCrush (MasterFxRig& rig, float bits, float rateHz)
{
    rig.set ("crushEnable", 1.0f);
    rig.set ("crushBits", bits);
    rig.set ("crushRateHz", rateHz);
    rig.set ("crushMix", 1.0f);
}

// Turns a signal into the lengths of its stretches of equal value: a, a, b, b, b, c gives 2, 3.
// Neighbours are compared with each other, not with the start of the run.
std::vector<int> runLengths (const std::vector<float>& x)
{
    std::vector<int> runs;
    int length = 1;
    for (std::size_t i = 1; i < x.size(); ++i)
    {
        if (std::abs (x[i] - x[i - 1]) < 1.0e-6f) // the dry/wet blend may round a held value by an ulp
            ++length;
        else
        {
            runs.push_back (length);
            length = 1;
        }
    }
    return runs; // the unfinished last run is left out
}

// Distinct consecutive values: a saw whose steps are far above the finest quantiser step.
std::vector<float> saw (int length)
{
    std::vector<float> x (static_cast<std::size_t> (length));
    // Climbs from -0.45 to about 0.449 and starts over every 1000 samples. The rise of 0.0009 per
    // sample is some 29 steps at 16 bits (1/32768), so two neighbours cannot round to the same
    // level.
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float> (i % 1000) * 0.0009f - 0.45f;
    return x;
}
} // namespace

TEST (BitCrusher, QuantisesToStepsOfTwoToTheOneMinusBits)
{
    struct Row
    {
        float bits;
        float step;
    };
    // The last two rows lie outside the range: 1 bit is expected to act as 4, and 24 bits as 16.
    const Row rows[] = { { 4.0f, 1.0f / 8.0f },      { 6.0f, 1.0f / 32.0f },   { 8.0f, 1.0f / 128.0f },
                         { 12.0f, 1.0f / 2048.0f },  { 16.0f, 1.0f / 32768.0f }, { 1.0f, 1.0f / 8.0f },
                         { 24.0f, 1.0f / 32768.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.bits);
        MasterFxRig rig (96000.0);
        fullCrush (rig, row.bits, 96000.0f); // a new value every sample
        // The ramp spans 2.4 in 400000 samples, about 0.000006 each, so even the 16-bit step of
        // about 0.00003 gets around five samples and no level is skipped. It runs past 1 on both
        // sides to reach the clamp.
        const int length = 400000;
        std::vector<float> input (length);
        for (int i = 0; i < length; ++i)
            input[static_cast<std::size_t> (i)] = -1.2f + 2.4f * static_cast<float> (i) / static_cast<float> (length - 1);
        auto left = input, right = input;
        rig.runStereo (left, right);

        std::set<float> levels;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const float steps = left[i] / row.step;
            ASSERT_NEAR (steps, std::round (steps), 1.0e-3f) << "at " << input[i];
            // Half a step is the largest error rounding to nearest can make, measured from the
            // clamped input.
            ASSERT_LE (std::abs (left[i] - std::clamp (input[i], -1.0f, 1.0f)), row.step * 0.5f + 1.0e-6f) << "at " << input[i];
            levels.insert (left[i]);
        }
        // Both end levels count, hence the extra one: at 4 bits, 2 / (1/8) + 1 = 17 levels from -1
        // to 1.
        EXPECT_EQ (levels.size(), static_cast<std::size_t> (std::lround (2.0f / row.step)) + 1);
        EXPECT_EQ (left, right);
    }
}

TEST (BitCrusher, HoldsEachValueForHostRateOverCrushRateSamples)
{
    struct Row
    {
        double hostRate;
        float crushRate;
        int hold;
    };
    // The hold is the host rate over the crush rate, 48000 / 12000 = 4, and at least one sample
    // when the crush rate is the higher. The last row gives 51200 / 100 = 512.
    const Row rows[] = { { 44100.0, 22050.0f, 2 }, { 48000.0, 12000.0f, 4 }, { 48000.0, 48000.0f, 1 },
                         { 96000.0, 12000.0f, 8 }, { 48000.0, 96000.0f, 1 }, { 51200.0, 10.0f, 512 } }; // 10 Hz is held at 100
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.crushRate << " Hz on " << row.hostRate << " Hz");
        MasterFxRig rig (row.hostRate);
        fullCrush (rig, 16.0f, row.crushRate);
        auto left = saw (20000), right = saw (20000);
        rig.runStereo (left, right);

        const auto runs = runLengths (left);
        ASSERT_GT (runs.size(), 3u);
        // The first value is taken at once; the clock then counts from that first sample's step.
        EXPECT_EQ (runs.front(), std::max (1, row.hold - 1));
        for (std::size_t i = 1; i < runs.size(); ++i)
            ASSERT_EQ (runs[i], row.hold) << "run " << i;
    }
}

TEST (BitCrusher, JitterVariesTheHoldAroundTheSameMean)
{
    MasterFxRig rig (48000.0);
    fullCrush (rig, 16.0f, 12000.0f);
    rig.set ("crushJitter", 1.0f);
    auto left = saw (96000), right = saw (96000);
    rig.runStereo (left, right);

    auto runs = runLengths (left);
    // The first run is shortened by the clock's start and would not be a fair sample of the
    // jitter.
    runs.erase (runs.begin());
    double mean = 0.0;
    for (int r : runs)
        mean += r;
    mean /= static_cast<double> (runs.size());
    EXPECT_NEAR (mean, 4.0, 0.1);
    // Without jitter every run would be 4 long, so a 3 or less and a 5 or more show that the hold
    // varies both ways.
    EXPECT_LE (*std::min_element (runs.begin(), runs.end()), 3);
    EXPECT_GE (*std::max_element (runs.begin(), runs.end()), 5);
}

TEST (BitCrusher, DitherTurnsASubStepLevelIntoItsAverage)
{
    const float step = 1.0f / 128.0f; // 8 bits
    for (const bool dither : { false, true })
    {
        SCOPED_TRACE (dither);
        MasterFxRig rig (48000.0);
        fullCrush (rig, 8.0f, 48000.0f);
        rig.set ("crushDither", dither ? 1.0f : 0.0f);
        // A constant 0.3 of a step rounds to 0 without dither. With it, the output moves between
        // whole levels in such proportion that the mean comes back to about 0.3 of a step.
        std::vector<float> left (48000, 0.3f * step), right = left;
        rig.runStereo (left, right);

        double mean = 0.0;
        for (float v : left)
        {
            ASSERT_NEAR (v / step, std::round (v / step), 1.0e-3f);
            ASSERT_LE (std::abs (v), 2.0f * step);
            mean += v;
        }
        mean /= static_cast<double> (left.size());
        if (dither)
            EXPECT_NEAR (mean / step, 0.3, 0.05);
        else
            EXPECT_EQ (mean, 0.0);
        EXPECT_EQ (left == right, ! dither); // each side draws its own dither
    }
}

TEST (BitCrusher, MixBlendsHeldAndDrySignals)
{
    struct Row
    {
        float mix;
    };
    for (const Row row : { Row { 0.0f }, Row { 0.25f }, Row { 1.0f } })
    {
        SCOPED_TRACE (row.mix);
        MasterFxRig rig (48000.0);
        fullCrush (rig, 4.0f, 48000.0f);
        rig.set ("crushMix", row.mix);
        const std::vector<float> input = sine (4800, 100.0, 48000.0, 0.8f);
        auto left = input, right = input;
        rig.runStereo (left, right);
        for (std::size_t i = 0; i < input.size(); ++i)
        {
            // Rebuilds the 4-bit value by hand. An input of 0.3 becomes round(2.4) / 8 = 0.25, and
            // a mix of 0.25 then gives 0.3 - 0.05 * 0.25 = 0.2875.
            const float held = std::round (input[i] * 8.0f) / 8.0f;
            ASSERT_NEAR (left[i], input[i] + (held - input[i]) * row.mix, 1.0e-6f);
        }
    }
}

// The crusher keeps its state in locals over a block: every part of it (hold, phase, the
// random draws of jitter and dither) must carry into the next call, so a stretch cut into
// blocks of any sizes comes out as in one piece.
TEST (BitCrusher, BlocksOfAnySizeGiveTheSamplesOfOne)
{
    quarlow::dsp::BitCrusher::Settings settings;
    settings.enabled = true;
    settings.dither = true;
    settings.bits = 6.0f;
    // 48000 / 7000 is about 6.86 samples, so the hold clock has a fractional phase that would show
    // if it were lost between blocks.
    settings.rateHz = 7000.0f;
    settings.jitter = 0.6f;
    settings.mix = 0.7f;

    // Builds a new crusher for each run, so that the random draws start from the same state and
    // the outputs can be compared exactly.
    const auto run = [&settings] (const std::vector<int>& blockSizes)
    {
        quarlow::dsp::BitCrusher crusher;
        crusher.prepare (48000.0);
        crusher.update (settings);
        std::vector<float> left = saw (2000), right = saw (2000);
        // Gives the right side different samples from the left, so that mixing up the channels
        // would show.
        std::reverse (right.begin(), right.end());
        std::size_t start = 0;
        for (std::size_t b = 0; start < left.size(); ++b)
        {
            // Goes round the list of sizes and cuts the last block to fit: 7, 1, 300 ends with a
            // block of 144. The list needs at least one positive size, or the loop would not
            // advance.
            const auto n = std::min (static_cast<std::size_t> (blockSizes[b % blockSizes.size()]), left.size() - start);
            crusher.process (left.data() + start, right.data() + start, static_cast<int> (n));
            start += n;
        }
        // Appends the right channel to the left, so a mismatch reported at sample 2000 or later is
        // on the right side.
        left.insert (left.end(), right.begin(), right.end());
        return left;
    };

    const auto whole = run ({ 2000 });
    for (const auto& sizes : { std::vector<int> { 1 }, std::vector<int> { 7, 1, 300 }, std::vector<int> { 256 } })
    {
        const auto pieces = run (sizes);
        ASSERT_EQ (pieces.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_EQ (pieces[i], whole[i]) << "sample " << i;
    }
}
