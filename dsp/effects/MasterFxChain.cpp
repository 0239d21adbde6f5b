#include "MasterFxChain.h"
#include "dsp/maths/DspMath.h"
#include "dsp/maths/EngineClones.h"
#include "dsp/parameters/ParameterLimits.h"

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
    p.delayEnable = tree.getRawParameterValue (params::delayEnable.id);
    p.delayPingPong = tree.getRawParameterValue (params::delayPingPong.id);
    p.delayTimeMs = tree.getRawParameterValue (params::delayTimeMs.id);
    p.delayFeedback = tree.getRawParameterValue (params::delayFeedback.id);
    p.delayTone = tree.getRawParameterValue (params::delayTone.id);
    p.delayMix = tree.getRawParameterValue (params::delayMix.id);
    p.reverbEnable = tree.getRawParameterValue (params::reverbEnable.id);
    p.reverbPredelayMs = tree.getRawParameterValue (params::reverbPredelayMs.id);
    p.reverbBandwidth = tree.getRawParameterValue (params::reverbBandwidth.id);
    p.reverbDecay = tree.getRawParameterValue (params::reverbDecay.id);
    p.reverbDamping = tree.getRawParameterValue (params::reverbDamping.id);
    p.reverbMix = tree.getRawParameterValue (params::reverbMix.id);
    p.crushEnable = tree.getRawParameterValue (params::crushEnable.id);
    p.crushBits = tree.getRawParameterValue (params::crushBits.id);
    p.crushRateHz = tree.getRawParameterValue (params::crushRateHz.id);
    p.crushJitter = tree.getRawParameterValue (params::crushJitter.id);
    p.crushDither = tree.getRawParameterValue (params::crushDither.id);
    p.crushMix = tree.getRawParameterValue (params::crushMix.id);
    p.outputGain = tree.getRawParameterValue (params::outputGain.id);
    p.limiterEnable = tree.getRawParameterValue (params::limiterEnable.id);
    p.limiterCeilingDb = tree.getRawParameterValue (params::limiterCeilingDb.id);
    p.limiterReleaseMs = tree.getRawParameterValue (params::limiterReleaseMs.id);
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
    d.enabled = isOn (read (p.delayEnable, standard (params::delayEnable)));
    d.pingPong = isOn (read (p.delayPingPong, standard (params::delayPingPong)));
    d.timeMs = read (p.delayTimeMs, standard (params::delayTimeMs));
    d.feedback = read (p.delayFeedback, standard (params::delayFeedback));
    d.toneHz = read (p.delayTone, standard (params::delayTone));
    d.mix = read (p.delayMix, standard (params::delayMix));
    delay.update (d);

    PlateReverb::Settings r;
    r.enabled = isOn (read (p.reverbEnable, standard (params::reverbEnable)));
    r.preDelayMs = read (p.reverbPredelayMs, standard (params::reverbPredelayMs));
    r.bandwidth = read (p.reverbBandwidth, standard (params::reverbBandwidth));
    r.decay = read (p.reverbDecay, standard (params::reverbDecay));
    r.damping = read (p.reverbDamping, standard (params::reverbDamping));
    r.mix = read (p.reverbMix, standard (params::reverbMix));
    reverb.update (r);

    BitCrusher::Settings c;
    c.enabled = isOn (read (p.crushEnable, standard (params::crushEnable)));
    c.bits = read (p.crushBits, standard (params::crushBits));
    c.rateHz = read (p.crushRateHz, standard (params::crushRateHz));
    c.jitter = read (p.crushJitter, standard (params::crushJitter));
    c.dither = isOn (read (p.crushDither, standard (params::crushDither)));
    c.mix = read (p.crushMix, standard (params::crushMix));
    crusher.update (c);

    limiter.update (isOn (read (p.limiterEnable, standard (params::limiterEnable))),
                    read (p.limiterCeilingDb, standard (params::limiterCeilingDb)),
                    read (p.limiterReleaseMs, standard (params::limiterReleaseMs)));
}

void MasterFxChain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 1 || numSamples < 1)
        return;

    // Reverb and delay tails fade through the subnormal range; keep them from costing a fortune.
    juce::ScopedNoDenormals noDenormals;

    const float target = decibelsToGainWithFloor (read (parameters.outputGain, standard (params::outputGain)));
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

QUARLOW_ENGINE_CLONES void MasterFxChain::runEffects (float* left, float* right, int numSamples, GainRamp gain, int rampOffset) noexcept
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
