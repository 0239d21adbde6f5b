#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

namespace quarlow::test
{
// An audio device's thread for a processor: blocks of 256 samples at about the pace of 48 kHz,
// with a bass line of note-ons and note-offs, a bend and the mod wheel, until destroyed.
class RenderingThread
{
public:
    explicit RenderingThread (QuarlowAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        thread = std::thread ([this] { run(); });
    }

    ~RenderingThread()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    int blocksRendered() const noexcept { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        int note = -1;
        for (int block = 0; running; ++block)
        {
            midi.clear();
            if (block % 8 == 0)
            {
                if (note >= 0)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 3);
                note = 36 + (block / 8) % 24;
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 5);
            }
            if (block % 5 == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + ((block * 397) % 4000) - 2000), 17);
            if (block % 7 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (block * 13) % 128), 40);
            buffer.clear();
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (5000)); // a device's block period
        }
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;
    QuarlowAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace quarlow::test
