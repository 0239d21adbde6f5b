#include "MasterFxTestRig.h"

#include "dsp/effects/OutputLimiter.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

using namespace quarlow::test::masterfx;

TEST (OutputGain, ScalesByDecibelsAndSilencesAtTheFloor)
{
    struct Row
    {
        float db;
        float gain;
    };
    const Row rows[] = { { 0.0f, 1.0f },       { -6.0f, 0.501187f }, { 6.0f, 1.995262f }, { -20.0f, 0.1f },
                         { -60.0f, 0.001f },   { -89.9f, 3.1989e-5f }, { -90.0f, 0.0f },  { -200.0f, 0.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.db);
        MasterFxRig rig (48000.0);
        rig.set ("outputGain", row.db);
        const auto input = sine (4800, 440.0, 48000.0, 0.25f);
        auto left = input, right = input;
        rig.runStereo (left, right);
        EXPECT_NEAR (peakIn (left, 0, 4800) / peakIn (input, 0, 4800), row.gain, row.gain * 1.0e-5f);
        EXPECT_EQ (left, right);
    }
}

TEST (OutputGain, MissingParameterMeansMinusSixDecibels)
{
    quarlow::dsp::MasterFxChain unbound; // limiter on by default; a quiet signal passes it untouched
    unbound.prepare (48000.0);
    unbound.updateParameters();
    std::vector<float> l (512, 0.5f), r (512, 0.5f);
    float* channels[] = { l.data(), r.data() };
    juce::AudioBuffer<float> buffer (channels, 2, 512);
    unbound.process (buffer);
    EXPECT_NEAR (l[100], 0.5f * 0.501187f, 1.0e-5f);
}

TEST (OutputLimiter, HoldsItsCeilingOnAHotSignalStereoAndMono)
{
    struct Row
    {
        float ceilingDb;
        bool mono;
        bool reverb; // gives a mono bus differing sides, so the fold sums them
    };
    const Row rows[] = { { -0.3f, false, false }, { 0.0f, false, true },  { -6.0f, false, true }, { -12.0f, false, false },
                         { -0.3f, true, false },  { -0.3f, true, true },   { 0.0f, true, true },   { -6.0f, true, true },
                         { 3.0f, true, true } }; // above the range: held at 0 dB
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.ceilingDb << " dB, " << (row.mono ? "mono" : "stereo")
                                         << (row.reverb ? ", reverb" : ""));
        MasterFxRig rig (48000.0);
        rig.set ("limiterEnable", 1.0f);
        rig.set ("limiterCeilingDb", row.ceilingDb);
        rig.set ("outputGain", 6.0f);
        rig.set ("reverbEnable", row.reverb ? 1.0f : 0.0f);
        rig.set ("reverbMix", 0.3f);
        const float ceiling = std::pow (10.0f, std::min (row.ceilingDb, 0.0f) / 20.0f);

        auto left = sine (48000, 110.0, 48000.0, 1.0f);
        float peak = 0.0f;
        if (row.mono)
        {
            rig.runMono (left);
            peak = peakIn (left, 0, 48000);
        }
        else
        {
            auto right = sine (48000, 110.0, 48000.0, 1.0f, 0.3);
            rig.runStereo (left, right);
            peak = std::max (peakIn (left, 0, 48000), peakIn (right, 0, 48000));
        }
        EXPECT_LE (peak, ceiling);
        EXPECT_GT (peak, ceiling * 0.99f); // limiting, not muting
    }
}

TEST (OutputLimiter, AttacksAtOnceAndReleasesAtTheSetRate)
{
    struct Row
    {
        float releaseMs;
        float expectedMs; // time for the gain to recover 63 % of the way
    };
    const Row rows[] = { { 10.0f, 10.0f }, { 80.0f, 80.0f }, { 500.0f, 500.0f }, { 2.0f, 10.0f }, { 900.0f, 500.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.releaseMs);
        MasterFxRig rig (48000.0);
        rig.set ("limiterEnable", 1.0f);
        rig.set ("limiterCeilingDb", -6.0f);
        rig.set ("limiterReleaseMs", row.releaseMs);

        const int hot = 4800, length = hot + rig.samples (4.0);
        std::vector<float> left (static_cast<std::size_t> (length), 0.01f);
        std::fill (left.begin(), left.begin() + hot, 1.0f);
        auto right = left;
        rig.runStereo (left, right);

        EXPECT_NEAR (left[0], 0.501187f, 1.0e-5f); // no overshoot on the very first sample
        EXPECT_LE (peakIn (left, 0, hot), 0.501188f);

        // Gain = output / input once the level has dropped; find where it is 63 % back toward 1.
        const float startGain = 0.501187f, threshold = startGain + (1.0f - startGain) * (1.0f - std::exp (-1.0f));
        int recovered = -1;
        for (int i = hot; i < length && recovered < 0; ++i)
            if (left[static_cast<std::size_t> (i)] / 0.01f >= threshold)
                recovered = i - hot;
        EXPECT_NEAR (recovered * 1000.0 / 48000.0, row.expectedMs, row.expectedMs * 0.02 + 0.05);
        EXPECT_NEAR (left.back() / 0.01f, 1.0f, 1.0e-3f);
    }
}

// The limiter over a whole block gives each pair what pair-by-pair processing gives, to the bit,
// and ends with the same gain: at rest, recovering from a peak, and at rest again below 1 where
// its recovery step has rounded to nothing, with non-finite samples, samples right at the
// ceiling, and switched off.
TEST (OutputLimiter, ABlockEqualsPairByPairProcessing)
{
    constexpr int blockLength = 64;
    const float ceiling = std::pow (10.0f, -0.3f / 20.0f);
    // One letter a block: 'q' quiet, 'h' hot, 'n' quiet with a NaN and an infinity, 'c' at the
    // ceiling exactly, 'o' one sample just above it.
    const auto sampleOf = [ceiling] (char kind, int n, int side)
    {
        const float quiet = 0.3f * std::sin (0.05f * static_cast<float> (n) + static_cast<float> (side));
        switch (kind)
        {
            case 'h': return 1.5f * std::sin (0.05f * static_cast<float> (n) + static_cast<float> (side));
            case 'n': return n % blockLength == 5 ? std::nanf ("") : n % blockLength == 9 ? INFINITY : quiet;
            case 'c': return n % 2 == 0 ? ceiling : -ceiling;
            case 'o': return n % blockLength == 17 ? std::nextafter (ceiling, 2.0f) : quiet;
            default: return quiet;
        }
    };
    struct Case
    {
        const char* name;
        std::string blocks;
        bool enabled;
    };
    const Case cases[] = {
        { "quiet throughout", "qqqq", true },
        { "a peak, the recovery, then rest below 1", "qh" + std::string (200, 'q'), true },
        { "non-finite samples", "qnqhnq", true },
        { "at the ceiling, and one sample above it", "qcqoqc", true },
        { "switched off", "qhnq", false },
    };
    for (const auto& c : cases)
    {
        quarlow::dsp::OutputLimiter byBlock, byPair;
        for (auto* limiter : { &byBlock, &byPair })
        {
            limiter->prepare (48000.0);
            limiter->update (c.enabled, -0.3f, 10.0f);
        }
        int n = 0;
        for (std::size_t b = 0; b < c.blocks.size(); ++b)
        {
            std::array<float, blockLength> left {}, right {}, pairLeft {}, pairRight {};
            for (int i = 0; i < blockLength; ++i, ++n)
            {
                left[(std::size_t) i] = pairLeft[(std::size_t) i] = sampleOf (c.blocks[b], n, 0);
                right[(std::size_t) i] = pairRight[(std::size_t) i] = sampleOf (c.blocks[b], n, 1);
            }
            byBlock.processStereo (left.data(), right.data(), blockLength);
            for (int i = 0; i < blockLength; ++i)
                byPair.processStereo (pairLeft[(std::size_t) i], pairRight[(std::size_t) i]);
            ASSERT_EQ (std::memcmp (left.data(), pairLeft.data(), sizeof (left)), 0) << c.name << ", block " << b;
            ASSERT_EQ (std::memcmp (right.data(), pairRight.data(), sizeof (right)), 0) << c.name << ", block " << b;
            const float blockGain = byBlock.getGain(), pairGain = byPair.getGain();
            ASSERT_EQ (std::memcmp (&blockGain, &pairGain, sizeof (float)), 0) << c.name << ", block " << b;
        }
    }
}
