#include "MasterFxChain.h"
#include "EngineClones.h"
#include "DspMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarlow::dsp
{
namespace
{
// A parameter that is missing, or holds a value that is not a number, reads as its default.
float read (const std::atomic<float>* parameter, float fallback) noexcept
{
    if (parameter == nullptr)
        return fallback;
    const float value = parameter->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : fallback;
}

float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

// Equal within the smallest normal float, or within float epsilon of the larger magnitude.
bool sidesMatch (float a, float b) noexcept
{
    const float difference = std::abs (a - b);
    return difference < std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * std::fmax (std::abs (a), std::abs (b));
}
} // namespace

void MasterFxChain::bindParameters (juce::AudioProcessorValueTreeState& tree)
{
    auto& p = parameters;
    p.delayEnable = tree.getRawParameterValue ("delayEnable");
    p.delayPingPong = tree.getRawParameterValue ("delayPingPong");
    p.delayTimeMs = tree.getRawParameterValue ("delayTimeMs");
    p.delayFeedback = tree.getRawParameterValue ("delayFeedback");
    p.delayTone = tree.getRawParameterValue ("delayTone");
    p.delayMix = tree.getRawParameterValue ("delayMix");
    p.reverbEnable = tree.getRawParameterValue ("reverbEnable");
    p.reverbPredelayMs = tree.getRawParameterValue ("reverbPredelayMs");
    p.reverbBandwidth = tree.getRawParameterValue ("reverbBandwidth");
    p.reverbDecay = tree.getRawParameterValue ("reverbDecay");
    p.reverbDamping = tree.getRawParameterValue ("reverbDamping");
    p.reverbMix = tree.getRawParameterValue ("reverbMix");
    p.crushEnable = tree.getRawParameterValue ("crushEnable");
    p.crushBits = tree.getRawParameterValue ("crushBits");
    p.crushRateHz = tree.getRawParameterValue ("crushRateHz");
    p.crushJitter = tree.getRawParameterValue ("crushJitter");
    p.crushDither = tree.getRawParameterValue ("crushDither");
    p.crushMix = tree.getRawParameterValue ("crushMix");
    p.outputGain = tree.getRawParameterValue ("outputGain");
    p.limiterEnable = tree.getRawParameterValue ("limiterEnable");
    p.limiterCeilingDb = tree.getRawParameterValue ("limiterCeilingDb");
    p.limiterReleaseMs = tree.getRawParameterValue ("limiterReleaseMs");
}

void MasterFxChain::prepare (double sampleRate)
{
    delay.prepare (sampleRate);
    reverb.prepare (sampleRate);
    crusher.prepare (sampleRate);
    limiter.prepare (sampleRate);
}

void MasterFxChain::reset() noexcept
{
    delay.reset();
    reverb.reset();
    crusher.reset();
    limiter.reset();
    outputGainKnown = false;
}

void MasterFxChain::updateParameters() noexcept
{
    const auto& p = parameters;

    StereoDelay::Settings d;
    d.enabled = isOn (read (p.delayEnable, 0.0f));
    d.pingPong = isOn (read (p.delayPingPong, 0.0f));
    d.timeMs = read (p.delayTimeMs, 250.0f);
    d.feedback = read (p.delayFeedback, 0.4f);
    d.toneHz = read (p.delayTone, 6000.0f);
    d.mix = read (p.delayMix, 0.3f);
    delay.update (d);

    PlateReverb::Settings r;
    r.enabled = isOn (read (p.reverbEnable, 0.0f));
    r.preDelayMs = read (p.reverbPredelayMs, 10.0f);
    r.bandwidth = read (p.reverbBandwidth, 0.7f);
    r.decay = read (p.reverbDecay, 0.6f);
    r.damping = read (p.reverbDamping, 0.4f);
    r.mix = read (p.reverbMix, 0.25f);
    reverb.update (r);

    BitCrusher::Settings c;
    c.enabled = isOn (read (p.crushEnable, 0.0f));
    c.bits = read (p.crushBits, 12.0f);
    c.rateHz = read (p.crushRateHz, 22050.0f);
    c.jitter = read (p.crushJitter, 0.0f);
    c.dither = isOn (read (p.crushDither, 0.0f));
    c.mix = read (p.crushMix, 0.5f);
    crusher.update (c);

    limiter.update (isOn (read (p.limiterEnable, 1.0f)),
                    read (p.limiterCeilingDb, OutputLimiter::defaultCeilingDb),
                    read (p.limiterReleaseMs, OutputLimiter::defaultReleaseMs));
}

void MasterFxChain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || numSamples < 1)
        return;

    // Reverb and delay tails fade through the subnormal range; keep them from costing a fortune.
    juce::ScopedNoDenormals noDenormals;

    const float target = decibelsToGainWithFloor (read (parameters.outputGain, -6.0f));
    if (! outputGainKnown)
        outputGain = target;

    const GainRamp gain { outputGain, (target - outputGain) / static_cast<float> (numSamples) };
    outputGain = target;
    outputGainKnown = true;

    if (buffer.getNumChannels() >= 2)
        processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, gain);
    else
        processMono (buffer.getWritePointer (0), numSamples, gain);
}

void MasterFxChain::runEffects (float* left, float* right, int numSamples, GainRamp gain, int rampOffset) noexcept
{
    // Stage after stage over the whole stretch: no stage feeds back into an earlier one, so each
    // sample meets every stage exactly as it would going through them one sample at a time.
    // A non-finite input would stay in the delay and reverb lines for good and silence the chain.
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = finiteOrZero (left[i]);
        right[i] = finiteOrZero (right[i]);
    }

    delay.process (left, right, numSamples);
    reverb.process (left, right, numSamples);
    crusher.process (left, right, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = gain.at (rampOffset + i);
        left[i] *= g;
        right[i] *= g;
    }
}

QUARLOW_ENGINE_CLONES void MasterFxChain::processStereo (float* left, float* right, int numSamples, GainRamp gain) noexcept
{
    // The effects for the whole block, then the limiter over it: nothing feeds back from the
    // limiter, and a block within its ceiling it passes at its gain without a per-sample follow.
    runEffects (left, right, numSamples, gain, 0);
    limiter.processStereo (left, right, numSamples);
}

void MasterFxChain::processMono (float* mono, int numSamples, GainRamp gain) noexcept
{
    // Identical sides keep their level; differing sides sum at -3 dB. The rule is chosen for a
    // whole chunk, since flipping it per sample (sides that meet now and then, as with dither or
    // a decaying reverb) would jump the gain by 3 dB from one sample to the next. The limiter runs
    // on the folded signal, so the ceiling holds on the bus the listener hears.
    for (int start = 0; start < numSamples; start += monoFoldChunk)
    {
        const int count = std::min (monoFoldChunk, numSamples - start);
        float* chunk = mono + start;
        bool allMatch = true;

        std::copy (chunk, chunk + count, monoRightScratch.begin());
        runEffects (chunk, monoRightScratch.data(), count, gain, start);
        for (int i = 0; i < count; ++i)
            allMatch = allMatch && sidesMatch (chunk[i], monoRightScratch[static_cast<std::size_t> (i)]);

        for (int i = 0; i < count; ++i)
        {
            float m = allMatch ? chunk[i] : (chunk[i] + monoRightScratch[static_cast<std::size_t> (i)]) * monoFoldGain;
            limiter.processMono (m);
            chunk[i] = m;
        }
    }
}
} // namespace quarlow::dsp
