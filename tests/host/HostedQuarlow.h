#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace quarlow::host
{
// The built Quarlow.vst3 bundle, and an instance of it made through the framework's VST3
// hosting as a host makes one (null when it cannot be loaded; what the hosting reported, if
// anything, in error).
juce::File vst3Bundle();
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate, int blockSize, juce::String* error = nullptr);

// A loaded instance, prepared for the rate and largest block size.
std::unique_ptr<juce::AudioPluginInstance> loadPreparedVst3 (double sampleRate, int blockSize);

// The synth's own parameters, without the ones the VST3 wrapper adds: bypass and program change
// when present, and the hidden parameters through which VST3 hosts deliver MIDI controllers
// (16 channels x 130), which the synth needs for the mod wheel and MIDI learn.
juce::Array<juce::AudioProcessorParameter*> synthParameters (juce::AudioPluginInstance& instance);

// The synth parameter shown under this name, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

// Sets a parameter from the text it shows, as a host's text field does.
void setParameterText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text);

// What a running host does between a parameter change and the next save: a few silent blocks
// (parameter changes reach the plug-in's processor with a block), and the message loop run until
// what was ready and what was posted has been handled.
void settle (juce::AudioPluginInstance& instance, int blockSize);

// Where a buffer first holds a sample that is not finite or is denormal; empty when none.
std::string findBadSample (const juce::AudioBuffer<float>& buffer, int numSamples = -1);

// The largest absolute sample.
float peak (const juce::AudioBuffer<float>& buffer);

// A host transport the test sets before each block.
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};
} // namespace quarlow::host
