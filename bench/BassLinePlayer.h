#pragma once

#include "LineTimes.h"
#include "processor/QuarlowAudioProcessor.h"

// The scripted bass line the speed cases play through the whole audio callback
// (QuarlowAudioProcessor::processBlock) at 48 kHz, block 256, and what they measure of it.
namespace quarlow::bench
{
inline void setParameter (QuarlowAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Plays numBlocks blocks of the line through a prepared processor. betweenBlocks (block index)
// runs outside the timed callback, for what a host does on other threads (preset loads, resets).
template <typename BetweenBlocks>
LineTimes playBassLine (QuarlowAudioProcessor& processor, int numBlocks, BetweenBlocks&& betweenBlocks)
{
    const auto events = scriptBassLine (numBlocks * blockSize);
    LineTimes times;
    times.blockSeconds.resize ((std::size_t) numBlocks);
    times.timerSeconds = timerOverheadSeconds();

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    std::size_t nextEvent = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        betweenBlocks (block);
        const int blockStart = block * blockSize;
        midi.clear();
        addEventsOfBlock (midi, events, nextEvent, blockStart, blockSize);

        const double before = threadSeconds();
        processor.processBlock (buffer, midi);
        const double elapsed = std::max (0.0, threadSeconds() - before - times.timerSeconds);

        times.blockSeconds[(std::size_t) block] = elapsed;
        times.totalSeconds += elapsed;
        times.checksum += buffer.getMagnitude (0, blockSize);
    }
    return times;
}

inline LineTimes playBassLine (QuarlowAudioProcessor& processor, int numBlocks)
{
    return playBassLine (processor, numBlocks, [] (int) {});
}
} // namespace quarlow::bench
