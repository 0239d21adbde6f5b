#pragma once

#include "bench/BassLineScript.h"
#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// The scripted bass line of the benchmark (bench/BassLineScript.h) through the whole audio
// callback: 2.5 s of notes, glides and rests, then 1 s for the tails of envelopes, delay and
// reverb. Left and right interleaved.
namespace quarlow::test
{
constexpr double bassLineSeconds = 2.5;
constexpr double bassLineReleaseSeconds = 1.0;

// The first length samples of a stereo block, left and right interleaved, after samples.
inline void appendInterleaved (std::vector<float>& samples, const juce::AudioBuffer<float>& block, int length)
{
    for (int i = 0; i < length; ++i)
    {
        samples.push_back (block.getSample (0, i));
        samples.push_back (block.getSample (1, i));
    }
}

// A processor at the line's rate and block size, ready for its sound to be set.
inline void prepareForBassLine (QuarlowAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (bench::hostRate, bench::blockSize);
    processor.prepareToPlay (bench::hostRate, bench::blockSize);
}

// Plays the line through a processor that prepareForBassLine prepared and whose sound is set.
inline std::vector<float> renderBassLine (QuarlowAudioProcessor& processor)
{
    using namespace quarlow::bench;
    const int lineBlocks = static_cast<int> (hostRate * bassLineSeconds) / blockSize;
    const int totalBlocks = lineBlocks + static_cast<int> (hostRate * bassLineReleaseSeconds) / blockSize;
    auto events = scriptBassLine (lineBlocks * blockSize);
    for (auto& e : events) // every note ends within the line
        e.sample = std::min (e.sample, lineBlocks * blockSize - 1);

    std::vector<float> samples;
    samples.reserve ((std::size_t) (2 * totalBlocks * blockSize));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::size_t next = 0;
    for (int block = 0; block < totalBlocks; ++block)
    {
        const int start = block * blockSize;
        midi.clear();
        addEventsOfBlock (midi, events, next, start, blockSize);
        processor.processBlock (buffer, midi);
        appendInterleaved (samples, buffer, blockSize);
    }
    return samples;
}

// The RMS level in dBFS of interleaved samples, -400 for silence.
inline double rmsDbOf (const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float x : samples)
        sum += static_cast<double> (x) * x;
    const double rms = samples.empty() ? 0.0 : std::sqrt (sum / static_cast<double> (samples.size()));
    return rms > 0.0 ? 20.0 * std::log10 (rms) : -400.0;
}
} // namespace quarlow::test
