/*
 * Builds a new processor before each test and runs it one block at a time on the calling thread.
 * Tests send MIDI or set parameters through the helpers and then read the outcome from the
 * processor's own members.
 */
#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include <memory>

namespace quarlow::test
{
// A prepared processor and one block's worth of buffers, for driving the audio path by hand.
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override
    {
        processor = std::make_unique<QuarlowAudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void runBlock (juce::MidiBuffer midi = {})
    {
        // The buffer is dropped on return, so a block's effect is seen in the processor's state
        // and not in its sound.
        juce::AudioBuffer<float> buffer (2, blockSize);
        processor->processBlock (buffer, midi);
    }

    void runBlockWith (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        runBlock (midi);
    }

    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The host-facing setter takes a value from 0 to 1, hence the conversion.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float plainValue (const juce::String& id) const
    {
        return processor->apvts.getRawParameterValue (id)->load();
    }

    int currentNote() const { return processor->engine.getCurrentNote(); }
    int lastHeldNote() const { return processor->lastHeldNote.load(); }
    // Each mask word covers 64 notes: note 69 is bit 5 of word 1.
    bool isHeld (int note) const { return (processor->heldNoteMask[note / 64].load() >> (note % 64)) & 1u; }

    std::unique_ptr<QuarlowAudioProcessor> processor;
};
} // namespace quarlow::test
