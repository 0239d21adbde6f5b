/*
 * Lowers the bit depth and sample rate of a stereo signal in place. The update method clamps the
 * settings and derives the step count and phase increment; processActive then advances one phase
 * for both channels, quantises new input when it wraps, and blends the held pair with the dry
 * signal.
 */
#include "BitCrusher.h"
#include "EngineClones.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
void BitCrusher::prepare (double newSampleRate) noexcept
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;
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

    bits = std::clamp (s.bits, 4.0f, 16.0f);
    rate = std::clamp (s.rateHz, 100.0f, 96000.0f);
    jitter = std::clamp (s.jitter, 0.0f, 1.0f);
    dither = s.dither;
    mix = std::clamp (s.mix, 0.0f, 1.0f);

    stepsPerUnit = std::exp2 (bits - 1.0f);
    phaseIncrement = static_cast<float> (rate / sampleRate);
}

std::uint32_t BitCrusher::nextRandom() noexcept
{
    // Zero would map to itself here, so the seed has to be non-zero.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    return randomState;
}

float BitCrusher::quantise (float x, float& previousDither) noexcept
{
    // At 4 bits this is 8 steps per unit: 0.3 becomes round(2.4) / 8 = 0.25.
    const float a = stepsPerUnit;
    if (a < 1.0f)
        return 0.0f;

    if (dither)
    {
        const float r1 = unitFromRandom (nextRandom());
        const float r2 = unitFromRandom (nextRandom());
        const float e = (r2 + r1 - 1.0f) * 0.5f / a;
        // Subtracting the channel's last dither value pushes the noise towards high frequencies.
        x = x + e - previousDither;
        previousDither = e;
    }

    return std::clamp (std::round (x * a) / a, -1.0f, 1.0f);
}

QUARLOW_ENGINE_CLONES void BitCrusher::processActive (float& left, float& right) noexcept
{

    float j = 1.0f;
    if (jitter > 0.0f)
        j = 1.0f + (unitFromRandom (nextRandom()) - 0.5f) * 1.5f * jitter;

    holdPhase += j * phaseIncrement;
    if (holdPhase >= 1.0f || ! holding)
    {
        // Keeping the fraction preserves the average rate: at an increment of 0.625, the phase
        // reaches 1.25 and continues from 0.25.
        holdPhase -= std::floor (holdPhase);
        heldLeft = quantise (left, previousDitherLeft);
        heldRight = quantise (right, previousDitherRight);
        holding = true;
    }

    left += (heldLeft - left) * mix;
    right += (heldRight - right) * mix;
}
} // namespace quarlow::dsp
