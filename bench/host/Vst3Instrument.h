#pragma once

#include "HostedInstrument.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <string>

// A VST3 instrument loaded through the framework's VST3 hosting, as a host loads it.
namespace quarlow::bench
{
class Vst3Instrument final : public HostedInstrument
{
public:
    // Null, with the reason in error, when the bundle cannot be loaded.
    static std::unique_ptr<Vst3Instrument> load (const juce::File& bundle, double sampleRate, int maxBlockSize, std::string& error);

    std::string name() const override { return label; }
    void process (const std::vector<NoteEvent>& events, float* left, float* right, int numSamples) override;

    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }

private:
    Vst3Instrument (std::unique_ptr<juce::AudioPluginInstance> instance, int maxBlockSize);
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    std::string label;
};
} // namespace quarlow::bench
