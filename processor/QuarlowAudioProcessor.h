#pragma once

#include "dsp/SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <vector>

// The one audio processor that the standalone program, the VST3 module and the CLAP module create.
class QuarlowAudioProcessor : public juce::AudioProcessor,
                              private juce::Timer
{
public:
    QuarlowAudioProcessor();
    ~QuarlowAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 8.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return currentProgram; }
    void setCurrentProgram (int index) override { juce::ignoreUnused (index); }
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Message thread: copies the newest scope samples, returns how many.
    int readScope (float* dest, int maxCount);

    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState apvts;
    juce::ChangeBroadcaster macroChangeBroadcaster;
    juce::ChangeBroadcaster patternChangeBroadcaster;
    quarlow::dsp::SynthEngine engine;

    std::atomic<int> lastHeldNote { -1 };
    std::atomic<bool> latchNotes { false };
    std::atomic<bool> patternLock { false };
    std::atomic<std::uint64_t> heldNoteMask[2] {};

    std::atomic<float> cpuLoadPercent { 0.0f };
    std::atomic<bool> presetDirty { false };
    int activeView = 0;
    int canvasDisclosure = 0;
    std::atomic<bool> resetPending { false };

    // Parallel to getParameters(): entry i is parameter i and the address of its raw value.
    const std::vector<juce::RangedAudioParameter*>& getRangedParameters() const noexcept { return rangedParameters; }
    const std::vector<std::atomic<float>*>& getRawParameterValues() const noexcept { return rawParameterValues; }

    // The tempo a block runs at: the host's when it gives a usable one, else "lfoSyncBpm".
    struct BlockTempo
    {
        double bpm = 120.0;
        double ppq = -1.0;
        bool playing = false;
    };
    BlockTempo readBlockTempo() const noexcept;

private:
    void timerCallback() override;
    void resetPerformance() noexcept;
    void renderWithEvents (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples) noexcept;
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;
    void updateCpuLoad (juce::int64 startTicks, int numSamples) noexcept;

    std::vector<juce::RangedAudioParameter*> rangedParameters;
    std::vector<std::atomic<float>*> rawParameterValues;
    std::atomic<float>* tempoParameterValue = nullptr;
    int currentProgram = 0;

    juce::CriticalSection presetLock;
    juce::String presetName, presetSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarlowAudioProcessor)
};
