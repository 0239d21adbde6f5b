/*
 * Hosts a VST3 through JUCE. Loading scans the bundle, creates and prepares the first plug-in
 * found, and passes it to the constructor, which sizes the working buffer. Each block turns the
 * notes into MIDI, processes in place and copies out the first two channels.
 */
#include "Vst3Instrument.h"

#include <algorithm>

namespace quarlow::bench
{
std::unique_ptr<Vst3Instrument> Vst3Instrument::load (const juce::File& bundle, double sampleRate, int maxBlockSize, std::string& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in in " + bundle.getFullPathName().toStdString();
        return nullptr;
    }
    juce::String message;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, maxBlockSize, message);
    if (instance == nullptr)
    {
        error = message.toStdString();
        return nullptr;
    }
    instance->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    instance->prepareToPlay (sampleRate, maxBlockSize);
    return std::unique_ptr<Vst3Instrument> (new Vst3Instrument (std::move (instance), maxBlockSize));
}

// The instance is the first member declared, so it is already set when the buffer and label read
// from it. At least two channels are kept, so that process() can always read channels 0 and 1.
Vst3Instrument::Vst3Instrument (std::unique_ptr<juce::AudioPluginInstance> loaded, int maxBlockSize)
    : instance (std::move (loaded)),
      buffer (std::max ({ 2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels() }), maxBlockSize),
      label (instance->getName().toStdString() + " (VST3)")
{
    midi.ensureSize (1024);
}

void Vst3Instrument::process (const std::vector<NoteEvent>& events, float* left, float* right, int numSamples)
{
    midi.clear();
    for (const auto& e : events)
        midi.addEvent (e.velocity > 0 ? juce::MidiMessage::noteOn (1, e.note, static_cast<juce::uint8> (e.velocity))
                                      : juce::MidiMessage::noteOff (1, e.note),
                       e.offset);
    // Follows the block's length without allocating again when the memory at hand is large enough.
    buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
    // The buffer holds the last block's output, which would otherwise reach the plug-in as input.
    buffer.clear();
    instance->processBlock (buffer, midi);
    std::copy_n (buffer.getReadPointer (0), numSamples, left);
    std::copy_n (buffer.getReadPointer (1), numSamples, right);
}
} // namespace quarlow::bench
