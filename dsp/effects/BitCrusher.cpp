/*
 * Crushes a stereo block in place by sampling it at a reduced, optionally jittered rate, holding
 * each captured value and rounding it to a coarse grid. Settings are turned into a grid density
 * and a phase increment ahead of time, so the sample loop only advances a phase and captures when
 * it wraps. Both channels share the phase and the random sequence, but each has its own held value
 * and dither history.
 */
#include "BitCrusher.h"
#include "dsp/maths/EngineClones.h"
#include "dsp/parameters/ParameterLimits.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
void BitCrusher::prepare (double newSampleRate) noexcept
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // Recomputed here and on a settings update, as it depends on both rates: 12000 Hz at 48000
    // gives 0.25, a capture every fourth sample without jitter.
    phaseIncrement = static_cast<float> (rate / sampleRate);
    reset();
}

void BitCrusher::reset() noexcept
{
    randomState = seed;
    heldLeft = heldRight = 0.0f;
    holdPhase = 0.0f;
    previousDitherLeft = previousDitherRight = 0.0f;
    holding = false;
}

void BitCrusher::update (const Settings& s) noexcept
{
    // Switching starts from a clean slate, so the first crushed sample never repeats a stale hold.
    if (s.enabled != enabled)
        reset();
    enabled = s.enabled;

    bits = std::clamp (s.bits, lowest (params::crushBits), highest (params::crushBits));
    rate = std::clamp (s.rateHz, lowest (params::crushRateHz), highest (params::crushRateHz));
    jitter = std::clamp (s.jitter, lowest (params::crushJitter), highest (params::crushJitter));
    dither = s.dither;
    mix = std::clamp (s.mix, lowest (params::crushMix), highest (params::crushMix));

    // 8 bits give 128 steps per unit; below 1 bit the result drops under 1, which quantise turns
    // into silence.
    stepsPerUnit = std::exp2 (bits - 1.0f);
    phaseIncrement = static_cast<float> (rate / sampleRate);
}

// Xorshift: a zero state would stay zero forever, so the state has to start nonzero.
__attribute__ ((always_inline)) inline std::uint32_t BitCrusher::nextRandom (std::uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

__attribute__ ((always_inline)) inline float BitCrusher::quantise (float x, float a, bool dithered, std::uint32_t& random,
                                                                   float& previousDither) noexcept
{
    if (a < 1.0f)
        return 0.0f;

    if (dithered)
    {
        const float r1 = unitFromRandom (nextRandom (random));
        const float r2 = unitFromRandom (nextRandom (random));
        const float e = (r2 + r1 - 1.0f) * 0.5f / a;
        // Subtracting the previous dither leaves only its change, which pushes the noise towards
        // high frequencies.
        x = x + e - previousDither;
        previousDither = e;
    }

    // With 128 steps, 0.3 becomes 38.4, rounds to 38 and returns 0.296875; the clamp catches
    // dither pushing past full scale.
    return std::clamp (std::round (x * a) / a, -1.0f, 1.0f);
}

QUARLOW_ENGINE_CLONES void BitCrusher::processActive (float* left, float* right, int numSamples) noexcept
{
    // The state in locals for the block: the samples are written through pointers the compiler
    // cannot tell from the members, which it would otherwise reload and store on every sample.
    std::uint32_t random = randomState;
    float phase = holdPhase, holdL = heldLeft, holdR = heldRight;
    float ditherL = previousDitherLeft, ditherR = previousDitherRight;
    bool held = holding;
    const float a = stepsPerUnit, increment = phaseIncrement, wet = mix, spread = jitter;
    const bool dithered = dither;

    for (int i = 0; i < numSamples; ++i)
    {
        float j = 1.0f;
        if (spread > 0.0f)
            j = 1.0f + (unitFromRandom (nextRandom (random)) - 0.5f) * 1.5f * spread;

        phase += j * increment;
        // The first sample after a reset is captured whatever the phase, so the output never
        // starts on the cleared hold.
        if (phase >= 1.0f || ! held)
        {
            // Removes all whole cycles, since an increment above 1 can pass several at once.
            phase -= std::floor (phase);
            holdL = quantise (left[i], a, dithered, random, ditherL);
            holdR = quantise (right[i], a, dithered, random, ditherR);
            held = true;
        }

        left[i] += (holdL - left[i]) * wet;
        right[i] += (holdR - right[i]) * wet;
    }

    // Saving the state lets the next block continue the same hold and random sequence.
    randomState = random;
    holdPhase = phase;
    heldLeft = holdL;
    heldRight = holdR;
    previousDitherLeft = ditherL;
    previousDitherRight = ditherR;
    holding = held;
}
} // namespace quarlow::dsp
