/*
 * Passes the processor's calls on to the voice, the master effects, the scope and the meter. Audio
 * goes from renderVoice to processMasterEffects, which runs the effects before the scope and meter
 * take the same buffer, so both show the finished sound. Both prepare and reset also clear the two
 * displays.
 */
#include "SynthEngine.h"

#include <cmath>

namespace quarlow::dsp
{
// The voice is built from parameterSource, so the header must keep declaring parameterSource
// first: members are initialised in declaration order.
SynthEngine::SynthEngine (juce::AudioProcessorValueTreeState& tree)
    : parameterSource (tree), voice (parameterSource)
{
    scope.reset();
    meter.reset();
}

void SynthEngine::bindMasterFxParameters (juce::AudioProcessorValueTreeState& tree)
{
    masterEffects.bindParameters (tree);
}

void SynthEngine::prepare (double sampleRate, int maxBlockSize)
{
    voice.prepare (sampleRate, maxBlockSize);
    masterEffects.prepare (sampleRate);
    scope.reset();
    meter.reset();
}

void SynthEngine::reset()
{
    voice.reset();
    masterEffects.reset();
    scope.reset();
    meter.reset();
}

void SynthEngine::renderVoice (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (numSamples < 1)
        return;
    voice.render (buffer, startSample, numSamples);
}

void SynthEngine::renderMasterEffects (juce::AudioBuffer<float>& buffer) noexcept
{
    masterEffects.updateParameters();
    masterEffects.process (buffer);
}

float SynthEngine::processMasterEffects (juce::AudioBuffer<float>& buffer, double sampleRate) noexcept
{
    renderMasterEffects (buffer);
    scope.push (buffer);
    return meter.update (buffer, sampleRate);
}

void SynthEngine::setPitchWheel (int value) noexcept
{
    const int clamped = juce::jlimit (0, 16383, value);
    // The centre 8192 gives 0, 0 gives -2 and 16383 gives 8191 / 8192 * 2, just under +2.
    voice.setPitchBend (static_cast<float> (clamped - 8192) / 8192.0f * 2.0f);
}

// A value that is not a number (from an editor control gone wrong) reads as 0 rather than
// passing through the clamp and poisoning the voice's smoothers.
void SynthEngine::setModWheel (float value) noexcept
{
    voice.setModWheel (std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f);
}

void SynthEngine::setChannelPressure (float value) noexcept
{
    // As for the mod wheel, infinity becomes 0, not 1.
    voice.setChannelPressure (std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f);
}
} // namespace quarlow::dsp
