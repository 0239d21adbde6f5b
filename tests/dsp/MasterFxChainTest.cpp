/*
 * Runs the master effects chain on generated noise, sines and constant levels, mostly through a
 * rig that sets parameters by id and processes the buffers in place. Many tests compare two runs
 * sample for sample: a switched-off effect against its input, a damaged input against a zeroed
 * one, a mono bus against the fold of a stereo run. The others bound the output, measure echoes,
 * count allocations or follow a gain ramp. Such comparisons need a separate rig for each run,
 * since the tails carry state from block to block.
 */
#include "MasterFxTestRig.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace quarlow::test::masterfx;

namespace
{
// Feedback and decay of 0.95 give long tails, so a bad value caught in a loop would stay audible.
// Output gain, limiter ceiling and limiter release are left as the rig has them.
void allEffectsOn (MasterFxRig& rig)
{
    rig.set ("delayEnable", 1.0f);
    rig.set ("delayPingPong", 1.0f);
    rig.set ("delayFeedback", 0.95f);
    rig.set ("delayTimeMs", 180.0f);
    rig.set ("delayMix", 0.5f);
    rig.set ("reverbEnable", 1.0f);
    rig.set ("reverbDecay", 0.95f);
    rig.set ("reverbMix", 0.5f);
    rig.set ("crushEnable", 1.0f);
    rig.set ("crushBits", 6.0f);
    rig.set ("crushRateHz", 11000.0f);
    rig.set ("crushJitter", 0.5f);
    rig.set ("crushDither", 1.0f);
    rig.set ("crushMix", 0.7f);
    rig.set ("limiterEnable", 1.0f);
}

const char* const allParameterIds[] = { "delayEnable",      "delayPingPong",   "delayTimeMs",    "delayFeedback",
                                        "delayTone",        "delayMix",        "reverbEnable",   "reverbPredelayMs",
                                        "reverbBandwidth",  "reverbDecay",     "reverbDamping",  "reverbMix",
                                        "crushEnable",      "crushBits",       "crushRateHz",    "crushJitter",
                                        "crushDither",      "crushMix",        "outputGain",     "limiterEnable",
                                        "limiterCeilingDb", "limiterReleaseMs" };
} // namespace

TEST (MasterFxChain, SwitchedOffEffectsLeaveTheSignalBitExact)
{
    struct Row
    {
        const char* name;
        const char* settingId; // pushed to an extreme while its effect stays off
        float setting;
    };
    const Row rows[] = { { "delay", "delayMix", 1.0f }, { "reverb", "reverbMix", 1.0f }, { "crusher", "crushBits", 4.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        MasterFxRig rig (48000.0);
        rig.set (row.settingId, row.setting);
        const auto input = noise (48000, 0.9f);
        auto left = input, right = input;
        rig.runStereo (left, right);
        // Whole vectors are compared with ==, so even a rounding difference from a multiply on the
        // bypassed path would fail.
        EXPECT_EQ (left, input);
        EXPECT_EQ (right, input);
    }
}

TEST (MasterFxChain, DelayTailKeepsRunningWhileSwitchedOff)
{
    MasterFxRig rig (48000.0, 480); // 10 ms blocks
    rig.set ("delayEnable", 1.0f);
    rig.set ("delayTimeMs", 100.0f);
    rig.set ("delayFeedback", 0.5f);
    rig.set ("delayMix", 1.0f);
    // One delay period, 4800 samples at this rate. The input is a 20 ms burst followed by silence,
    // so the echoes fall at d, 2d and 3d without overlapping.
    const int d = rig.samples (0.1);
    auto left = sine (4 * d, 1000.0, 48000.0, 0.1f), right = left;
    std::fill (left.begin() + rig.samples (0.02), left.end(), 0.0f);
    std::fill (right.begin() + rig.samples (0.02), right.end(), 0.0f);

    // On for the first echo, off across the second, on again for the third.
    std::vector<float> outLeft;
    for (int start = 0; start < 4 * d; start += 480)
    {
        // There are 48 samples to a millisecond, so start = 7200 gives 150. The delay is off for
        // the blocks from 150 to 240 ms, which covers the second echo at 200 to 220 ms and leaves
        // it on again well before the third at 300 ms.
        const int ms = start / 48;
        rig.set ("delayEnable", (ms < 150 || ms >= 250) ? 1.0f : 0.0f);
        std::vector<float> l (left.begin() + start, left.begin() + start + 480), r (right.begin() + start, right.begin() + start + 480);
        rig.runStereo (l, r);
        outLeft.insert (outLeft.end(), l.begin(), l.end());
    }
    const float first = peakIn (outLeft, d, d + rig.samples (0.02));
    EXPECT_NEAR (first, 0.1f, 0.002f);
    // The input is silent by now, so with the delay off nothing at all may come out.
    EXPECT_EQ (peakIn (outLeft, 2 * d, 2 * d + rig.samples (0.02)), 0.0f);
    // Two trips through a feedback of 0.5 leave 0.5 x 0.5 = 0.25 of the first echo. The ratio only
    // comes out right if the line went on feeding back while it was switched off.
    EXPECT_NEAR (peakIn (outLeft, 3 * d, 3 * d + rig.samples (0.02)) / first, 0.25f, 0.01f);
}

TEST (MasterFxChain, NonFiniteInputNeverPoisonsTheTails)
{
    // The same signal with zeros where the other has NaN or infinity must give the same output:
    // a NaN caught in a feedback line would otherwise silence the chain until the next reset.
    for (const bool limiterOn : { true, false })
    {
        SCOPED_TRACE (limiterOn);
        const auto clean = sine (96000, 220.0, 48000.0, 0.5f);
        auto dirty = clean;
        auto zeroed = clean;
        for (int at : { 100, 1000, 1001, 30000 })
        {
            // Even positions get NaN and odd ones minus infinity, so 1000 and 1001 put the two
            // kinds side by side.
            dirty[static_cast<std::size_t> (at)] = (at % 2 == 0) ? std::numeric_limits<float>::quiet_NaN()
                                                                 : -std::numeric_limits<float>::infinity();
            zeroed[static_cast<std::size_t> (at)] = 0.0f;
        }

        std::vector<float> outs[2][2];
        int k = 0;
        for (const auto* input : { &dirty, &zeroed })
        {
            MasterFxRig rig (48000.0);
            allEffectsOn (rig);
            // Must follow allEffectsOn, which switches the limiter on.
            rig.set ("limiterEnable", limiterOn ? 1.0f : 0.0f);
            outs[k][0] = *input;
            outs[k][1] = *input;
            rig.runStereo (outs[k][0], outs[k][1]);
            ++k;
        }
        // A NaN never equals itself, so this also fails if one reaches the output in both runs.
        EXPECT_EQ (outs[0][0], outs[1][0]);
        EXPECT_EQ (outs[0][1], outs[1][1]);
        // Two silent outputs would match as well, so the end of the signal must still carry sound.
        EXPECT_GT (energyIn (outs[0][0], 90000, 96000), 1.0);
    }
}

TEST (MasterFxChain, NonFiniteParameterValuesReadAsMissingOnes)
{
    MasterFxRig rig (48000.0);
    for (const char* id : allParameterIds)
        rig.set (id, std::numeric_limits<float>::quiet_NaN());

    // This chain is never bound to any parameters, so it shows what the chain does when they are
    // all missing. The rig with NaN in each listed parameter must give the same samples.
    quarlow::dsp::MasterFxChain unbound;
    unbound.prepare (48000.0);
    unbound.reset();

    const auto input = noise (4096, 1.5f);
    auto left = input, right = input;
    rig.runStereo (left, right);

    auto expectedLeft = input, expectedRight = input;
    for (int start = 0; start < 4096; start += 512)
    {
        float* channels[] = { expectedLeft.data() + start, expectedRight.data() + start };
        juce::AudioBuffer<float> buffer (channels, 2, 512);
        // Called before each block although nothing is bound, so the update has to cope with
        // missing parameters.
        unbound.updateParameters();
        unbound.process (buffer);
    }
    EXPECT_EQ (left, expectedLeft);
    EXPECT_EQ (right, expectedRight);
    EXPECT_GT (peakIn (left, 0, 4096), 0.1f);
}

TEST (MasterFxChain, AnySampleRateGivesFiniteBoundedSound)
{
    const double rates[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             100.0, 1000.0, 8000.0, 22050.0, 45800.0, 67500.0, 176400.0, 384000.0 };
    for (const double rate : rates)
    {
        SCOPED_TRACE (rate);
        MasterFxRig rig (rate);
        allEffectsOn (rig);
        rig.set ("delayTimeMs", 1.0f); // below one sample at the lowest rates
        // This only sizes the test signal: two seconds at a usable rate, which is 200 samples at
        // 100 Hz, and two seconds at 44100 Hz for the zero, negative and non-finite rates. The rig
        // still gets the raw value.
        const double usable = std::isfinite (rate) && rate > 0.0 ? rate : 44100.0;
        const int length = static_cast<int> (usable * 2.0);
        auto left = noise (length, 2.0f, 3u), right = noise (length, 2.0f, 4u);
        std::fill (left.begin() + length / 2, left.end(), 0.0f);
        std::fill (right.begin() + length / 2, right.end(), 0.0f);
        rig.runStereo (left, right);

        for (const auto& x : { left, right })
            for (float v : x)
                ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 0.9660510f) << v;
        EXPECT_GT (energyIn (left, 0, length / 2), 1.0);
        // The second half of the input is silent, so any energy here comes from the delay and
        // reverb.
        EXPECT_GT (energyIn (left, length / 2, length), 0.0); // tails ring on
    }
}

TEST (MasterFxChain, WorksBeforePrepareAndOnEmptyBuffers)
{
    MasterFxRig rig (48000.0);
    allEffectsOn (rig);
    // Bound and updated but never prepared, so process has to work from the state the constructor
    // leaves. The rig is declared first and so outlives this chain, which is bound to its
    // parameters.
    quarlow::dsp::MasterFxChain fresh;
    fresh.bindParameters (rig.processor->apvts);
    fresh.updateParameters();

    std::vector<float> l (512, 2.0f), r (512, -2.0f);
    float* channels[] = { l.data(), r.data() };
    juce::AudioBuffer<float> buffer (channels, 2, 512);
    fresh.process (buffer);
    for (std::size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (l[i]) && std::abs (l[i]) <= 0.9660510f);
        ASSERT_TRUE (std::isfinite (r[i]) && std::abs (r[i]) <= 0.9660510f);
    }

    // One buffer has samples but no channels, the other channels but no samples. There is nothing
    // to compare; the calls only have to return.
    juce::AudioBuffer<float> noChannels (0, 512), noSamples (2, 0);
    rig.chain.updateParameters();
    rig.chain.process (noChannels);
    rig.chain.process (noSamples);
}

TEST (MasterFxChain, MonoBusFoldsEachChunkByOneRule)
{
    // Identical sides keep their level; a chunk in which the sides differ anywhere sums them at
    // -3 dB throughout, including samples where they happen to meet (as dithered crushing makes
    // them do), so the gain never flips by 3 dB from one sample to the next.
    struct Row
    {
        const char* name;
        const char* id1;
        float v1;
        const char* id2;
        float v2;
        bool expectDiffering, expectMeetingInsideFolded;
    };
    const Row rows[] = { { "no effect", "crushEnable", 0.0f, "crushDither", 0.0f, false, false },
                         { "plain delay", "delayEnable", 1.0f, "delayMix", 0.5f, false, false },
                         { "reverb", "reverbEnable", 1.0f, "reverbMix", 0.3f, true, false },
                         { "dithered crusher", "crushEnable", 1.0f, "crushDither", 1.0f, true, true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto configure = [&] (MasterFxRig& rig)
        {
            // The row's own values are set last, so they win over these. Four bits leave so few
            // levels that the two dithered sides often land on the same one.
            rig.set ("crushBits", 4.0f);
            rig.set ("crushRateHz", 48000.0f);
            rig.set ("crushMix", 1.0f);
            rig.set (row.id1, row.v1);
            rig.set (row.id2, row.v2);
        };
        const auto input = sine (48000, 110.0, 48000.0, 0.6f);

        // The stereo run supplies the two sides from which the expected mono signal is worked out.
        // This needs both rigs to produce the same dither and reverb for the same input.
        MasterFxRig stereoRig (48000.0);
        configure (stereoRig);
        auto left = input, right = input;
        stereoRig.runStereo (left, right);

        MasterFxRig monoRig (48000.0);
        configure (monoRig);
        auto mono = input;
        monoRig.runMono (mono);

        bool sawDiffering = false, sawMeetingInsideFolded = false;
        const int chunk = quarlow::dsp::MasterFxChain::monoFoldChunk;
        // The chunks are counted from sample 0, so the chain's own chunks must fall on the same
        // grid for the expected values to hold.
        for (int start = 0; start < 48000; start += chunk)
        {
            const int end = std::min (48000, start + chunk);
            bool same = true;
            for (int i = start; i < end; ++i)
                same = same && left[static_cast<std::size_t> (i)] == right[static_cast<std::size_t> (i)];
            sawDiffering = sawDiffering || ! same;
            for (int i = start; i < end; ++i)
            {
                const auto k = static_cast<std::size_t> (i);
                // Two sides at 0.5 give 0.5 in a chunk where all samples match, but about 0.707 in
                // a chunk where some other sample differs.
                const float expected = same ? left[k] : (left[k] + right[k]) * 0.7071068f;
                ASSERT_EQ (mono[k], expected) << "sample " << i;
                // Zeros are left out because they are the same under either gain and prove
                // nothing.
                if (! same && left[k] == right[k] && left[k] != 0.0f)
                    sawMeetingInsideFolded = true;
            }
        }
        EXPECT_EQ (sawDiffering, row.expectDiffering);
        // Only the dithered row demands such a meeting; in the others it is not checked.
        if (row.expectMeetingInsideFolded)
        {
            EXPECT_TRUE (sawMeetingInsideFolded);
        }
    }
}

TEST (MasterFxChain, ProcessingAllocatesNothing)
{
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        MasterFxRig rig (48000.0);
        allEffectsOn (rig);
        auto input = noise (4096, 1.0f);
        juce::AudioBuffer<float> buffer (channels, 4096);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom (c, 0, input.data(), 4096);

        // Looked up before the guard starts, so that only the store, the update and the processing
        // are counted.
        auto* delayTime = rig.processor->apvts.getRawParameterValue ("delayTimeMs");

        quarlow::test::AllocationGuard guard;
        for (int block = 0; block < 8; ++block)
        {
            // The delay time climbs from 100 to 450 ms over the eight blocks. The buffer is
            // processed in place, so each block's output is the next one's input.
            delayTime->store (100.0f + 50.0f * static_cast<float> (block)); // moves the glide too
            rig.chain.updateParameters();
            rig.chain.process (buffer);
        }
        EXPECT_EQ (guard.allocations(), 0u);
    }
}

// An automated output level glides across the block instead of stepping at its start, on a
// stereo and on a mono bus; after a reset the level starts where it is set.
TEST (MasterFxChain, OutputGainChangesRampAcrossTheBlock)
{
    struct Case
    {
        int channels;
        float fromDb, toDb;
    };
    for (const auto& c : { Case { 2, 0.0f, -24.0f }, Case { 2, -24.0f, 6.0f }, Case { 1, 0.0f, -24.0f } })
    {
        MasterFxRig rig (48000.0, 256);
        rig.set ("outputGain", c.fromDb);
        std::vector<float> left (256, 0.5f), right (256, 0.5f);
        c.channels == 2 ? rig.runStereo (left, right) : rig.runMono (left);
        // The last sample of a block at the old level, from which the next block has to carry on.
        const float from = left.back();

        rig.set ("outputGain", c.toDb);
        std::vector<float> left2 (256, 0.5f), right2 (256, 0.5f);
        c.channels == 2 ? rig.runStereo (left2, right2) : rig.runMono (left2);
        const float to = 0.5f * juce::Decibels::decibelsToGain (c.toDb);

        // For 0 to -24 dB the level goes from 0.5 to about 0.032, so an even ramp over 256 samples
        // moves about 0.0018 a sample. The extra 1% leaves room for rounding, while a jump at the
        // block start would be about 0.47.
        const float largestStep = std::abs (to - from) / 256.0f * 1.01f;
        EXPECT_LE (std::abs (left2.front() - from), largestStep) << c.toDb;
        for (std::size_t i = 1; i < left2.size(); ++i)
            ASSERT_LE (std::abs (left2[i] - left2[i - 1]), largestStep) << i;
        // The ramp must arrive within its own block, with no remainder carried into the next.
        EXPECT_NEAR (left2.back(), to, 1.0e-5f);

        rig.chain.reset();
        // Set after the reset and before the next run, so the first sample must already be at this
        // level; a glide from the previous one would still be far off.
        rig.set ("outputGain", c.fromDb);
        std::vector<float> left3 (16, 0.5f), right3 (16, 0.5f);
        c.channels == 2 ? rig.runStereo (left3, right3) : rig.runMono (left3);
        EXPECT_NEAR (left3.front(), from, 1.0e-5f) << "a reset starts at the set level";
    }
}
