#pragma once

#include "OutputMeter.h"
#include "VoiceParameterSource.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

class QuarlowAudioProcessor;

namespace quarlow::dsp
{
// The whole sound engine as the processor sees it: the voice, the master effects, the scope
// ring and the output meter behind one thin frame. Until the voice and the effects exist it
// renders silence through the same interface.
class SynthEngine
{
public:
    SynthEngine (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor);

    void bindMasterFxParameters (juce::AudioProcessorValueTreeState& tree);

    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    int getLatencySamples() const noexcept { return 0; }

    // Audio thread.
    void renderVoice (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    float processMasterEffects (juce::AudioBuffer<float>& buffer, double sampleRate) noexcept;
    void noteOn (int note, float velocity, bool legato) noexcept;
    void noteOff() noexcept;
    int getCurrentNote() const noexcept { return currentNote; }
    void setPitchWheel (int value) noexcept;
    void setModWheel (float value) noexcept;
    void setChannelPressure (float value) noexcept;
    void setHostBpm (float bpm) noexcept { hostBpm = bpm; }

    // Read by the voice on the audio thread.
    float getPitchBendSemitones() const noexcept { return pitchBendSemitones; }
    float getModWheel() const noexcept { return modWheel.load (std::memory_order_relaxed); }
    float getChannelPressure() const noexcept { return channelPressure.load (std::memory_order_relaxed); }
    float getHostBpm() const noexcept { return hostBpm; }

    // Message thread.
    float getOutputLevelDb() const noexcept { return meter.getLevelDb(); }
    int readScope (float* dest, int maxCount) const noexcept;

    const VoiceParameterSource& getParameterSource() const noexcept { return parameterSource; }

private:
    ApvtsVoiceParameterSource parameterSource;
    QuarlowAudioProcessor& owner;
    OutputMeter meter;

    int currentNote = -1;
    float pitchBendSemitones = 0.0f;
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> channelPressure { 0.0f };
    float hostBpm = 120.0f;
};
} // namespace quarlow::dsp
