#pragma once

#include "dsp/effects/MasterFxChain.h"
#include "dsp/modulation/LiveModulationValues.h"
#include "dsp/parameters/VoiceParameterSource.h"
#include "dsp/voice/Voice.h"
#include "OutputMeter.h"
#include "ScopeBuffer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <cstdint>

namespace quarlow::dsp
{
// The whole sound engine as the processor sees it: the voice, the master effects, the scope
// ring and the output meter behind one thin frame. No lock, no allocation on the audio thread.
class SynthEngine
{
public:
    explicit SynthEngine (juce::AudioProcessorValueTreeState& tree);

    void bindMasterFxParameters (juce::AudioProcessorValueTreeState& tree);

    void prepare (double sampleRate, int maxBlockSize);
    void reset();
    int getLatencySamples() const noexcept { return voice.getLatencySamples(); }

    // Audio thread.
    void renderVoice (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    // The master effects, then the scope and the meter take the block.
    float processMasterEffects (juce::AudioBuffer<float>& buffer, double sampleRate) noexcept;
    // The master effects alone: the sound without the displays (the benchmark's engine case).
    void renderMasterEffects (juce::AudioBuffer<float>& buffer) noexcept;
    void noteOn (int note, float velocity, bool legato) noexcept { voice.noteOn (note, velocity, legato); }
    void noteOff() noexcept { voice.noteOff(); }
    int getCurrentNote() const noexcept { return voice.getCurrentNote(); }
    void setPitchWheel (int value) noexcept;
    void setModWheel (float value) noexcept;
    void setChannelPressure (float value) noexcept;
    void setHostBpm (float bpm) noexcept { voice.setTempo (bpm); }
    // The level of the voice's diode curves, a per-sound setting (see DiodeLevel).
    void setDiodeLevel (DiodeLevel level) noexcept { voice.setDiodeLevel (level); }
    // Once per block, before rendering: the macro values the voice's matrix reads, each 0..1.
    void setMacroValues (const std::array<float, 4>& values) noexcept { voice.setMacroValues (values); }

    // The controller values as the voice will read them.
    float getPitchBendSemitones() const noexcept { return voice.getPitchBend(); }
    float getModWheel() const noexcept { return voice.getModWheel(); }
    float getChannelPressure() const noexcept { return voice.getChannelPressure(); }
    float getHostBpm() const noexcept { return voice.getTempo(); }

    // Message thread.
    float getOutputLevelDb() const noexcept { return meter.getLevelDb(); }
    const LiveModulationValues* getLiveModulationValues() const noexcept { return &voice.getLiveModulationValues(); }
    int readScope (float* dest, int maxCount) noexcept { return scope.read (dest, maxCount); }

    // How many times the voice met a non-finite sample and reset itself; any thread.
    std::uint32_t getVoiceRecoveryCount() const noexcept { return voice.getNonFiniteResetCount(); }

    const VoiceParameterSource& getParameterSource() const noexcept { return parameterSource; }
    const Voice& getVoice() const noexcept { return voice; }

private:
    ApvtsVoiceParameterSource parameterSource;
    Voice voice;
    MasterFxChain masterEffects;
    ScopeBuffer scope;
    OutputMeter meter;
};
} // namespace quarlow::dsp
