/*
 * Plays a sine or a phase-distortion wave from a running phase, and after a restart blends in the
 * wave that ran before it. Each sample is taken at the current phase, which then steps on by the
 * increment and wraps. restartPhase copies the running wave into the old fields, and
 * crossfadeRemaining counts down the samples in which that copy is still heard. The single, paired
 * and block paths share this state, so each has to step it alike. prepare comes first, since it
 * sets the rate and the fade length.
 */
#include "SubOscillator.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/SameBits.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"
#include "PhaseWrap.h"
#include "RestartCrossfade.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
float SubOscillator::pitchRatio (int octaveIndex, float semitones, float fineCents) noexcept
{
    // Index 2 is the note's own octave. Index 0 with 12 semitones and 0 cents gives 2^(-2 + 1) =
    // 0.5.
    return std::exp2 (static_cast<float> (octaveIndex - 2) + semitones / 12.0f + fineCents / 1200.0f);
}

bool SubOscillator::hasSameStateAs (const SubOscillator& o) const noexcept
{
    // shapeCache is left out because it only saves work: its constants follow from the wave and
    // amount. A new field that affects the output has to be added here.
    return sameBits (sampleRate, o.sampleRate) && sameBits (inverseSampleRate, o.inverseSampleRate) && sameBits (phase, o.phase)
           && sameBits (increment, o.increment) && mode == o.mode && wave == o.wave && sameBits (amount, o.amount)
           && sameBits (gain, o.gain) && crossfadeLength == o.crossfadeLength && crossfadeRemaining == o.crossfadeRemaining
           && sameBits (oldPhase, o.oldPhase) && sameBits (oldIncrement, o.oldIncrement) && oldMode == o.oldMode
           && oldWave == o.oldWave && sameBits (oldAmount, o.oldAmount) && sameBits (oldGain, o.oldGain);
}

void SubOscillator::prepare (double rate) noexcept
{
    sampleRate = rate;
    inverseSampleRate = rate > 0.0 ? static_cast<float> (1.0 / rate) : 0.0f;
    // At 48000 Hz this is 240 samples. The minimum of 1 keeps blendFade from dividing by zero at
    // very low rates.
    crossfadeLength = std::max (1, static_cast<int> (rate * 0.005 + 0.5));
    reset();
}

void SubOscillator::reset() noexcept
{
    // Mode, wave, amount and gain stay as set. The old ones stay too, unheard while
    // crossfadeRemaining is 0, though hasSameStateAs still compares them.
    phase = 0.0f;
    increment = 0.0f;
    crossfadeRemaining = 0;
    oldPhase = 0.0f;
    oldIncrement = 0.0f;
}

void SubOscillator::restartPhase() noexcept
{
    // The copy must come before phase is cleared: oldPhase is the phase the next sample would have
    // had, so the old wave goes on without a jump.
    oldPhase = phase;
    oldIncrement = increment;
    oldMode = mode;
    oldWave = wave;
    oldAmount = amount;
    oldGain = gain;
    crossfadeRemaining = crossfadeLength;
    phase = 0.0f;
}

float SubOscillator::evaluate (int slot, int waveMode, PdWave waveShape, float p, float dcwAmount, float waveGain) noexcept
{
    if (waveMode == sine)
        return fastSinOfSteadyAngleWithinLimit (6.2831855f * p);

    // Separate slots keep the running and the fading wave from overwriting each other's shape on
    // every sample of a crossfade. The sine above takes no gain.
    return evaluatePdWave (shapeCache[slot], static_cast<int> (waveShape), p, dcwAmount, kPdResonanceRatio) * waveGain;
}

__attribute__ ((always_inline)) inline float SubOscillator::blendFade (float old, float value) noexcept
{
    // Read before the count steps down, so the first faded sample is wholly the old wave. With 180
    // of 240 left, x is 0.25 and the new wave's share 0.15625.
    const float x = 1.0f - static_cast<float> (crossfadeRemaining) / static_cast<float> (crossfadeLength);
    const float s = x * x * (3.0f - 2.0f * x);
    --crossfadeRemaining;
    return (1.0f - s) * old + s * value;
}

__attribute__ ((always_inline)) inline float SubOscillator::fadeStep (float value) noexcept
{
    const float old = evaluate (1, oldMode, oldWave, oldPhase, oldAmount, oldGain);
    oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
    return blendFade (old, value);
}

__attribute__ ((always_inline)) inline float SubOscillator::step() noexcept
{
    float value = evaluate (0, mode, wave, phase, amount, gain);

    if (crossfadeRemaining > 0)
        value = fadeStep (value);

    phase = wrapUnitPhase (phase + increment);
    return value;
}

QUARLOW_ENGINE_CLONES void SubOscillator::fadeRenderedSamples (float* values, int count) noexcept
{
    // Samples past the end of the fade stay untouched. With 10 samples and 7 left to fade, a sine
    // takes one group of four and then three single steps.
    const int fading = std::min (count, crossfadeRemaining);
    int j = 0;
    // A sine fading out: four samples' phases one after the other, then their sines in one
    // vector, each lane the scalar sine to the bit.
    if (oldMode == sine)
        for (; j + 4 <= fading; j += 4)
        {
            std::array<float, 4> angles;
            for (auto& angle : angles)
            {
                angle = 6.2831855f * oldPhase;
                oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
            }
            restart_crossfade::blendFour (values + j, trig::quadWithinLimit<false> (angles), crossfadeRemaining, crossfadeLength);
            // Only after the blend, which derives its four shares from the count at the group's
            // first sample.
            crossfadeRemaining -= 4;
        }
    for (; j < fading; ++j)
        values[j] = fadeStep (values[j]);
}

float SubOscillator::renderSample() noexcept { return step(); }

QUARLOW_ENGINE_CLONES FloatPair SubOscillator::renderOtherPair() noexcept
{
    if (crossfadeRemaining > 0)
    {
        // Two separate steps, as the fade may end between them: with one sample left, the first is
        // blended and the second is the running wave alone.
        const float first = step();
        return { first, step() };
    }

    // Without a crossfade both samples take one path; their phases are worked out first, since
    // the output could alias the members as far as the compiler knows.
    const float p = phase;
    const float next = wrapUnitPhase (p + increment);
    phase = wrapUnitPhase (next + increment);
    // Plays the wave without looking at mode; nextPair sends a sine here only during a crossfade,
    // which the branch above has already handled.
    const auto [first, second] = evaluatePdWavePair (shapeCache[0], static_cast<int> (wave), p, next, amount, kPdResonanceRatio);
    return { first * gain, second * gain };
}
} // namespace quarlow::dsp
