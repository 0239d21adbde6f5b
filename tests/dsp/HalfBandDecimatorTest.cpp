// The decimator is the framework's 2x down-sampler to the bit, and its channels are
// independent: whatever the other channel holds (the same sub-samples, as a mono voice hands
// it, or different ones), each channel's output is exactly what it is beside any other signal,
// block after block, as the channels part and meet again.
#include "dsp/filter/HalfBandDecimator.h"
#include "support/ToneArrival.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using quarlow::dsp::HalfBandDecimator;

namespace
{
constexpr int blockSize = 64;

// A sub-sample of a signal (s) at a position: 'a' a bass tone, 'b' a brighter one, 'z' silence.
float signalAt (char s, int n)
{
    const double t = static_cast<double> (n) / 96000.0;
    switch (s)
    {
        case 'a': return static_cast<float> (0.6 * std::sin (2.0 * M_PI * 55.0 * t) + 0.2 * std::sin (2.0 * M_PI * 7000.0 * t));
        case 'b': return static_cast<float> (0.4 * std::sin (2.0 * M_PI * 330.0 * t + 0.3));
        case 't': return n < 16 ? 1.0e-3f : 0.0f; // a click, then a tail into the tiny values that are cleared
        case 'l': return (n % 2 == 0 ? 1.5f : -1.5f); // the loudest at the highest frequency
        default: return 0.0f;
    }
}

// Decimates blocks whose left and right signals are given one letter per block; returns the
// output of the channel asked for.
std::vector<float> decimate (const char* leftBlocks, const char* rightBlocks, int channel)
{
    HalfBandDecimator decimator;
    decimator.prepare (blockSize);
    const size_t numBlocks = std::strlen (leftBlocks);
    std::vector<float> out, left (blockSize), right (blockSize);
    for (size_t b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < 2 * blockSize; ++i)
        {
            const int n = static_cast<int> (b) * 2 * blockSize + i;
            decimator.getSubSamples (0)[i] = signalAt (leftBlocks[b], n);
            decimator.getSubSamples (1)[i] = signalAt (rightBlocks[b], n);
        }
        decimator.process (left.data(), right.data(), blockSize);
        const auto& o = channel == 0 ? left : right;
        out.insert (out.end(), o.begin(), o.end());
    }
    return out;
}

int firstDifference (const std::vector<float>& x, const std::vector<float>& y)
{
    for (size_t i = 0; i < x.size(); ++i)
        if (std::memcmp (&x[i], &y[i], sizeof (float)) != 0)
            return static_cast<int> (i);
    return -1;
}
} // namespace

TEST (HalfBandDecimator, EachChannelIsIndependentOfTheOther)
{
    struct Case
    {
        const char* name;
        const char* left;
        const char* right;
    };
    // Each pair is checked against the same channel decimated beside a signal it never shares
    // a block with ('b' beside 'a', 'a' beside 'b').
    const Case cases[] = {
        { "the same signal throughout", "aaaa", "aaaa" },
        { "parting, then the same sub-samples with different histories", "aabaa", "aaaaa" },
        { "silence on both, then the same tone", "zzaa", "zzaa" },
        { "different, then meeting in silence", "abzz", "aazz" },
    };
    for (const auto& c : cases)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            const char* own = channel == 0 ? c.left : c.right;
            std::string other (own);
            for (auto& s : other)
                s = s == 'a' ? 'b' : 'a';
            const auto together = decimate (c.left, c.right, channel);
            const auto alone = channel == 0 ? decimate (own, other.c_str(), 0) : decimate (other.c_str(), own, 1);
            EXPECT_EQ (firstDifference (together, alone), -1) << c.name << ", channel " << channel;
        }
    }
}

TEST (HalfBandDecimator, EqualsTheFrameworksDownSamplerToTheBit)
{
    struct Case
    {
        const char* name;
        const char* left;
        const char* right;
        std::vector<int> blockLengths; // output samples per call, taken in turn
    };
    const Case cases[] = {
        { "the same tone on both sides", "aaaa", "aaaa", { 64 } },
        { "different tones", "abab", "baba", { 64 } },
        { "blocks of odd lengths", "abzab", "bazba", { 1, 7, 33, 64, 2 } },
        { "a click decaying into the cleared range", "tzzzzzzz", "zzzztzzz", { 64 } },
        { "full scale at the highest frequency beside silence", "lzl", "zlz", { 5, 64, 13 } },
    };
    for (const auto& c : cases)
    {
        HalfBandDecimator decimator;
        decimator.prepare (blockSize);
        juce::dsp::Oversampling<float> framework (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
        framework.initProcessing (blockSize);

        const auto numBlocks = std::strlen (c.left);
        int n = 0;
        for (size_t b = 0; b < numBlocks; ++b)
        {
            const int length = c.blockLengths[b % c.blockLengths.size()];
            juce::AudioBuffer<float> silence (2, length), expected (2, length);
            silence.clear();
            juce::dsp::AudioBlock<float> silenceBlock (silence), expectedBlock (expected);
            auto up = framework.processSamplesUp (silenceBlock);
            for (int i = 0; i < 2 * length; ++i, ++n)
            {
                up.setSample (0, i, decimator.getSubSamples (0)[i] = signalAt (c.left[b], n));
                up.setSample (1, i, decimator.getSubSamples (1)[i] = signalAt (c.right[b], n));
            }
            framework.processSamplesDown (expectedBlock);

            std::vector<float> left ((size_t) length), right ((size_t) length);
            decimator.process (left.data(), right.data(), length);
            const std::vector<float> expectedLeft (expected.getReadPointer (0), expected.getReadPointer (0) + length);
            const std::vector<float> expectedRight (expected.getReadPointer (1), expected.getReadPointer (1) + length);
            EXPECT_EQ (firstDifference (left, expectedLeft), -1) << c.name << ", block " << b << ", left";
            EXPECT_EQ (firstDifference (right, expectedRight), -1) << c.name << ", block " << b << ", right";
        }
    }
}

// The delay the decimator states is the one a tone shows: the phase of a cosine fed in as
// sub-samples, fitted at two close frequencies, moves with the frequency by the group delay.
// Low down it is flat at about one and a half output samples.
TEST (HalfBandDecimator, StatesTheGroupDelayATonePassesWith)
{
    HalfBandDecimator decimator;
    EXPECT_EQ (decimator.groupDelay (0.0), 0.0) << "not designed yet";
    decimator.prepare (blockSize);

    // The phase (radians) a cosine of this frequency (cycles per output sample) comes out with.
    const auto phaseOf = [] (double cycles)
    {
        HalfBandDecimator d;
        d.prepare (blockSize);
        constexpr int blocks = 96;
        std::vector<float> out, left (blockSize), right (blockSize);
        for (int b = 0, k = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 2 * blockSize; ++i, ++k)
                d.getSubSamples (0)[i] = d.getSubSamples (1)[i] = static_cast<float> (std::cos (M_PI * cycles * k));
            d.process (left.data(), right.data(), blockSize);
            out.insert (out.end(), left.begin(), left.end());
        }
        const auto arrival = quarlow::test::measureToneArrival (out, 0, 1.0, cycles, out.size() / 4, out.size());
        return arrival.delaySamples * 2.0 * M_PI * arrival.hz;
    };

    for (const double cycles : { 0.002, 0.01, 0.05, 0.1, 0.2 })
    {
        constexpr double step = 0.0005;
        const double measured = (phaseOf (cycles + step) - phaseOf (cycles - step)) / (2.0 * M_PI * 2.0 * step);
        EXPECT_NEAR (decimator.groupDelay (cycles), measured, 2.0e-3) << cycles;
    }
    EXPECT_NEAR (decimator.groupDelay (0.0), 1.487, 1.0e-3);
    EXPECT_LT (decimator.groupDelay (0.01) - decimator.groupDelay (0.0), 1.0e-3) << "flat over the low band";
}
