/*
 * Stands in for a real processor and keeps a record of what it receives. Each processBlock call
 * first copies its input, MIDI, play head position and parameter value into a new Block, and only
 * then overwrites the buffer with a constant, so the log shows the state on arrival. Resets and
 * track properties are recorded as well. Tests read the public members afterwards and can change
 * outputValue to choose the level that is written.
 */
#pragma once

#include "support/StubAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace quarlow::clap_test
{
// A small framework processor that records what the wrapper hands it, for the tests that look at
// the wrapper's side of each call: a stereo output (and optionally a stereo input), two
// parameters, and a log of every block.
class RecordingProcessor : public test::StubAudioProcessor
{
public:
    explicit RecordingProcessor (bool withInput = false, bool midiOut = false)
        : test::StubAudioProcessor (withInput ? BusesProperties()
                                                .withInput ("In", juce::AudioChannelSet::stereo(), true)
                                                .withOutput ("Out", juce::AudioChannelSet::stereo(), true)
                                          : BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
          producesMidiOutput (midiOut)
    {
        // addParameter hands ownership to the processor, so the raw pointers stay valid for its
        // lifetime and must not be deleted.
        addParameter (gain = new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", -60.0f, 12.0f, 0.0f));
        addParameter (enabled = new juce::AudioParameterBool ({ "enabled", 1 }, "Enabled", true));
    }

    struct Block
    {
        int numSamples = 0;
        int numChannels = 0;
        std::vector<juce::MidiMessage> midi;
        // Runs parallel to midi: the entry at index i is the sample offset of message i.
        std::vector<int> positions;
        float gainAtBlock = 0.0f;
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
        float firstInputSample = 0.0f;
        bool nonRealtime = false;
    };

    std::vector<Block> blocks;
    std::vector<juce::AudioProcessor::TrackProperties> trackProperties;
    int resets = 0;
    float outputValue = 0.25f;

    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterBool* enabled = nullptr;

    const juce::String getName() const override { return "Recording"; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        Block block;
        block.numSamples = buffer.getNumSamples();
        block.numChannels = buffer.getNumChannels();
        for (const auto metadata : midi)
        {
            // getMessage returns a message with its own data, so the log stays valid once the
            // buffer is cleared or reused.
            block.midi.push_back (metadata.getMessage());
            block.positions.push_back (metadata.samplePosition);
        }
        block.gainAtBlock = gain->get();
        // Without a play head the position stays empty, which differs from a play head that
        // reports zero.
        if (auto* head = getPlayHead())
            block.position = head->getPosition();
        // Input and output share this buffer, so the sample has to be read before the fill below.
        // A block without channels or samples logs 0.
        block.firstInputSample = buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0 ? buffer.getSample (0, 0) : 0.0f;
        block.nonRealtime = isNonRealtime();
        blocks.push_back (std::move (block));

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), outputValue, buffer.getNumSamples());
        if (producesMidiOutput)
        {
            // Clearing first means that only the two events added here leave the processor, and
            // incoming notes are not echoed.
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
            midi.addEvent (juce::MidiMessage::programChange (1, 3), 6);
        }
    }
    using juce::AudioProcessor::processBlock;

    void reset() override { ++resets; }
    void updateTrackProperties (const TrackProperties& properties) override { trackProperties.push_back (properties); }

    // A fixed tail makes the expected value easy to work out: 0.5 s is 24000 samples at 48 kHz.
    double getTailLengthSeconds() const override { return 0.5; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return producesMidiOutput; }

private:
    bool producesMidiOutput;
};
} // namespace quarlow::clap_test
