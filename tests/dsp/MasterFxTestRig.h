/*
 * Drives a master effects chain block by block for tests, and supplies signals to feed it and
 * measurements to judge what comes out. Parameter writes land in the processor's raw values, and
 * the run methods have the chain pick them up before each block, so a write between runs counts
 * from the next run's first sample. Runs clear nothing; prepare resets the chain.
 */
#pragma once

#include "dsp/effects/MasterFxChain.h"
#include "processor/QuarlowAudioProcessor.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarlow::test::masterfx
{
// A master effects chain bound to the processor's real parameter tree. Parameters are written
// straight into their raw values, so tests can also probe values outside the ranges hosts use.
// Starts neutral: every effect off, limiter off, output gain 0 dB.
class MasterFxRig
{
public:
    explicit MasterFxRig (double sampleRate = 48000.0, int blockSize = 512)
        : processor (std::make_unique<QuarlowAudioProcessor>()), rate (sampleRate), block (blockSize)
    {
        chain.bindParameters (processor->apvts);
        set ("limiterEnable", 0.0f);
        set ("outputGain", 0.0f);
        prepare (sampleRate);
    }

    // The id must exist in the tree, because the pointer looked up is dereferenced unchecked.
    void set (const char* id, float value) { processor->apvts.getRawParameterValue (id)->store (value); }

    void prepare (double sampleRate)
    {
        rate = sampleRate;
        chain.prepare (sampleRate);
        chain.reset();
    }

    // Runs a stereo signal through the chain in blocks, as the engine would.
    void runStereo (std::vector<float>& left, std::vector<float>& right)
    {
        // The left length sets the count, so right must be at least as long.
        const int total = static_cast<int> (left.size());
        for (int start = 0; start < total; start += block)
        {
            // The last block may be short: 1000 samples at block size 512 run as 512 and 488.
            const int n = std::min (block, total - start);
            // The buffer refers to the vectors' own memory, so the output replaces the input.
            float* channels[] = { left.data() + start, right.data() + start };
            juce::AudioBuffer<float> buffer (channels, 2, n);
            chain.updateParameters();
            chain.process (buffer);
        }
    }

    void runMono (std::vector<float>& mono)
    {
        const int total = static_cast<int> (mono.size());
        for (int start = 0; start < total; start += block)
        {
            const int n = std::min (block, total - start);
            float* channels[] = { mono.data() + start };
            juce::AudioBuffer<float> buffer (channels, 1, n);
            chain.updateParameters();
            chain.process (buffer);
        }
    }

    int samples (double seconds) const { return static_cast<int> (std::lround (seconds * rate)); }

    // Declared before the chain, so it outlives the chain bound to its parameters.
    std::unique_ptr<QuarlowAudioProcessor> processor;
    dsp::MasterFxChain chain;
    double rate;
    int block;
};

inline std::vector<float> impulse (int length, float height = 1.0f, int at = 0)
{
    std::vector<float> x (static_cast<std::size_t> (length), 0.0f);
    x[static_cast<std::size_t> (at)] = height;
    return x;
}

inline std::vector<float> sine (int length, double frequency, double rate, float amplitude, double phase = 0.0)
{
    std::vector<float> x (static_cast<std::size_t> (length));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * static_cast<float> (std::sin (6.283185307179586 * frequency * static_cast<double> (i) / rate + phase));
    return x;
}

inline std::vector<float> noise (int length, float amplitude, std::uint32_t seed = 12345u)
{
    std::vector<float> x (static_cast<std::size_t> (length));
    for (auto& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly: 0 to 16777215, divided
        // by 2^23 and less 1, spans -1 to just under 1.
        v = amplitude * (static_cast<float> (seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

// The range excludes to and is clipped to the vector; an empty one gives 0. A NaN never replaces
// the peak, so finiteness needs its own check.
inline float peakIn (const std::vector<float>& x, int from, int to)
{
    float peak = 0.0f;
    for (int i = std::max (0, from); i < std::min (to, static_cast<int> (x.size())); ++i)
        peak = std::max (peak, std::abs (x[static_cast<std::size_t> (i)]));
    return peak;
}

// A sum, not a mean, so only ranges of equal length compare directly.
inline double energyIn (const std::vector<float>& x, int from, int to)
{
    double e = 0.0;
    for (int i = std::max (0, from); i < std::min (to, static_cast<int> (x.size())); ++i)
        e += static_cast<double> (x[static_cast<std::size_t> (i)]) * x[static_cast<std::size_t> (i)];
    return e;
}

// Gives -1 if nothing exceeds the threshold; a sample equal to it does not count.
inline int firstAbove (const std::vector<float>& x, float threshold, int from = 0)
{
    for (int i = from; i < static_cast<int> (x.size()); ++i)
        if (std::abs (x[static_cast<std::size_t> (i)]) > threshold)
            return i;
    return -1;
}

inline bool isSubnormal (float x) { return x != 0.0f && std::fpclassify (x) == FP_SUBNORMAL; }
} // namespace quarlow::test::masterfx
