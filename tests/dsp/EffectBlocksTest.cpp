#include "dsp/effects/PlateReverb.h"
#include "dsp/effects/StereoDelay.h"
#include "MasterFxTestRig.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace quarlow::test::masterfx;
using quarlow::dsp::PlateReverb;
using quarlow::dsp::StereoDelay;

namespace
{
// Settings that change at given samples, so that a run passes through switching on, playing out
// a tail, going idle, gliding the delay time while idle and waking up again.
template <typename Settings>
struct Change
{
    int at;
    Settings settings;
};

bool sameSamples (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// Runs one effect sample by sample and another over blocks of uneven sizes (settings applied
// at the same samples); both must give the same samples to the bit.
template <typename Effect, typename Settings>
void expectBlocksMatchSamples (const std::vector<Change<Settings>>& changes, int length, double rate)
{
    juce::ScopedNoDenormals noDenormals; // as the chain runs them
    Effect bySample, byBlock;
    bySample.prepare (rate);
    byBlock.prepare (rate);

    auto input = noise (length, 0.5f);
    std::fill (input.begin() + length / 8, input.end(), 0.0f); // a burst, then silence for the tails
    auto left = input, right = input;
    std::reverse (right.begin(), right.begin() + length / 8);
    auto blockLeft = left, blockRight = right;

    std::size_t next = 0;
    const int blockSizes[] = { 1, 7, 256, 64, 33, 512, 100 };
    int start = 0;
    for (int b = 0; start < length; ++b)
    {
        int n = std::min (blockSizes[b % 7], length - start);
        if (next < changes.size())
            n = std::min (n, changes[next].at - start);
        if (next < changes.size() && changes[next].at == start)
        {
            bySample.update (changes[next].settings);
            byBlock.update (changes[next].settings);
            ++next;
            continue;
        }
        for (int i = start; i < start + n; ++i)
            bySample.process (left[(std::size_t) i], right[(std::size_t) i]);
        byBlock.process (blockLeft.data() + start, blockRight.data() + start, n);
        start += n;
    }
    EXPECT_TRUE (sameSamples (left, blockLeft));
    EXPECT_TRUE (sameSamples (right, blockRight));
}
} // namespace

TEST (EffectBlocks, DelayOverABlockIsTheDelaySampleBySample)
{
    const auto on = [] (float timeMs, bool pingPong)
    {
        StereoDelay::Settings s;
        s.enabled = true;
        s.timeMs = timeMs;
        s.pingPong = pingPong;
        s.feedback = 0.7f;
        s.mix = 0.5f;
        return s;
    };
    auto off = on (120.0f, false);
    off.enabled = false;
    auto offGliding = off;
    offGliding.timeMs = 900.0f;
    const double rate = 48000.0;

    using C = Change<StereoDelay::Settings>;
    const std::vector<std::vector<C>> cases {
        { { 0, on (250.0f, false) } },
        { { 0, on (250.0f, false) }, { 40000, on (251.0f, false) } },     // settled, then a short glide
        { { 0, on (40.0f, true) }, { 3000, on (700.0f, true) } },            // glides while playing
        { { 0, on (30.0f, false) }, { 2000, off } },                          // tail, then idle
        { { 0, off }, { 1000, offGliding }, { 150000, on (60.0f, true) } },    // idle glide, then awake
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE (c);
        expectBlocksMatchSamples<StereoDelay> (cases[c], 200000, rate);
    }
}

TEST (EffectBlocks, ReverbOverABlockIsTheReverbSampleBySample)
{
    const auto settings = [] (bool enabled, float decay, float preDelayMs)
    {
        PlateReverb::Settings s;
        s.enabled = enabled;
        s.decay = decay;
        s.preDelayMs = preDelayMs;
        s.mix = 0.6f;
        return s;
    };
    using C = Change<PlateReverb::Settings>;
    const std::vector<std::vector<C>> cases {
        { { 0, settings (true, 0.9f, 35.0f) } },
        { { 0, settings (true, 0.2f, 0.0f) }, { 4000, settings (false, 0.2f, 0.0f) },   // rings out while off
          { 250000, settings (true, 0.5f, 200.0f) } },
        { { 0, settings (false, 0.6f, 10.0f) }, { 5000, settings (true, 0.6f, 10.0f) } }, // idle, then awake
    };
    // Each run passes the ring's wrap several times, inside stretches of the block path (which
    // addresses a stretch's slots directly until a read or write would wrap) and at every
    // distance from a stretch's start. At 8 kHz a stretch is shorter than a block.
    for (const double rate : { 44100.0, 48000.0, 96000.0, 8000.0 })
        for (std::size_t c = 0; c < cases.size(); ++c)
        {
            SCOPED_TRACE (testing::Message() << rate << " case " << c);
            expectBlocksMatchSamples<PlateReverb> (cases[c], 300000, rate);
        }
}
