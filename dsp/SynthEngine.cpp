/*
 * Keeps the note and controller values that the voice reads back through the getters, and feeds
 * the output meter. Note and bend are plain members, so only the audio thread may touch them;
 * wheel and pressure are atomics.
 */
#include "SynthEngine.h"

namespace quarlow::dsp
{
SynthEngine::SynthEngine (juce::AudioProcessorValueTreeState& tree, QuarlowAudioProcessor& processor)
    : parameterSource (tree), owner (processor)
{
    juce::ignoreUnused (owner);
}

void SynthEngine::bindMasterFxParameters (juce::AudioProcessorValueTreeState& tree)
{
    juce::ignoreUnused (tree);
}

void SynthEngine::prepare (double sampleRate, int maxBlockSize)
{
    juce::ignoreUnused (sampleRate, maxBlockSize);
    meter.reset();
}

void SynthEngine::reset()
{
    // -1 means no note; bend, wheel and pressure keep their values across a reset.
    currentNote = -1;
    meter.reset();
}

void SynthEngine::renderVoice (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    juce::ignoreUnused (buffer, startSample, numSamples);
}

float SynthEngine::processMasterEffects (juce::AudioBuffer<float>& buffer, double sampleRate) noexcept
{
    // The rate comes with each call because prepare stores none.
    return meter.update (buffer, sampleRate);
}

void SynthEngine::noteOn (int note, float velocity, bool legato) noexcept
{
    juce::ignoreUnused (velocity, legato);
    currentNote = note;
}

void SynthEngine::noteOff() noexcept { currentNote = -1; }

void SynthEngine::setPitchWheel (int value) noexcept
{
    const int clamped = juce::jlimit (0, 16383, value);
    // Centre 8192 gives 0, 0 gives -2 semitones, and 16383 gives 8191 / 8192 * 2, just under +2.
    pitchBendSemitones = static_cast<float> (clamped - 8192) / 8192.0f * 2.0f;
}

void SynthEngine::setModWheel (float value) noexcept
{
    modWheel.exchange (juce::jlimit (0.0f, 1.0f, value));
}

void SynthEngine::setChannelPressure (float value) noexcept
{
    channelPressure.exchange (juce::jlimit (0.0f, 1.0f, value));
}

int SynthEngine::readScope (float* dest, int maxCount) const noexcept
{
    juce::ignoreUnused (dest, maxCount);
    return 0;
}
} // namespace quarlow::dsp
