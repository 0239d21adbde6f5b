#pragma once

#include "PdWave.h"
#include "PhaseWrap.h"
#include "dsp/maths/SineLanes.h"

#include <array>

namespace quarlow::dsp
{
// The sub source: a sine, or a phase-distortion wave without pulse width, morph or PolyBLEP,
// played at an octave offset from the note. Runs at the voice's oversampled rate; a phase
// restart fades the running waveform out over 5 ms. The voice writes mode, wave and gain at
// note-on and per block, increment and amount per host-rate sample.
class SubOscillator
{
public:
    enum Mode : int
    {
        sine = 0,
        pd = 1 // any non-zero mode plays the wave
    };

    // Frequency ratio to the note for the sub octave choice (params::subOctave: 0..4 for -2..+2 octaves),
    // semitones and cents.
    static float pitchRatio (int octaveIndex, float semitones, float fineCents) noexcept;

    // Prepare for a rate (the oversampled rate): clears the running state and sizes the
    // restart crossfade to 5 ms.
    void prepare (double rate) noexcept;

    // Phase, increment and crossfade cleared.
    void reset() noexcept;

    // Restart at phase 0, fading the running waveform out over the crossfade.
    void restartPhase() noexcept;

    // Frequency in Hz to increment at the prepared rate.
    void setFrequency (float hz) noexcept { increment = hz * inverseSampleRate; }

    // One output sample. Audio thread only.
    float renderSample() noexcept;

    // renderSample twice, and skipSample twice: both sub-samples of a host sample in one call.
    // The steady sine, the sub of most sounds, inline in the voice's per-sample loop: as a call
    // it cost a fifth of its own work in the call and the values' trip through memory.
    void renderPair (std::array<float, 2>& out) noexcept
    {
        const auto [first, second] = nextPair();
        out[0] = first;
        out[1] = second;
    }

    // renderPair's two samples as a value: the caller's copy need not live in memory.
    __attribute__ ((always_inline)) FloatPair nextPair() noexcept
    {
        if (crossfadeRemaining > 0 || mode != sine)
            return renderOtherPair();
        // Both phases first; the phase stays within [0, 1), so the sine needs no range check,
        // and both sines go through one vector.
        const float p = phase;
        const float next = wrapUnitPhase (p + increment);
        phase = wrapUnitPhase (next + increment);
        return fastSinOfSteadyAnglePairWithinLimit (6.2831855f * p, 6.2831855f * next);
    }
    void skipPair() noexcept
    {
        skipSample();
        skipSample();
    }

    // Advances phase and crossfade exactly as renderSample does, without the output.
    void skipSample() noexcept
    {
        if (crossfadeRemaining > 0)
        {
            oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
            --crossfadeRemaining;
        }
        phase = wrapUnitPhase (phase + increment);
    }

    // For samples of the running wave worked out elsewhere (their phases stepped as renderSample
    // steps them): blends the faded-out wave into the first count of them, in order, while the
    // crossfade lasts, and steps the crossfade on as renderSample would.
    void fadeRenderedSamples (float* values, int count) noexcept;

    // Whether this sub is in exactly the state of another, so that with the same inputs both
    // produce the same samples.
    bool hasSameStateAs (const SubOscillator& other) const noexcept;

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f; // cycles, 0 <= phase < 1
    float increment = 0.0f;
    int mode = sine;
    PdWave wave = PdWave::saw;
    float amount = 0.0f; // DCW amount, 0..1
    float gain = 1.0f;   // the wave's normalisation gain
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
    float oldPhase = 0.0f;
    float oldIncrement = 0.0f;
    int oldMode = sine;
    PdWave oldWave = PdWave::saw;
    float oldAmount = 0.0f;
    float oldGain = 1.0f;

private:
    // The shapes of the running wave (0) and of the faded-out one (1), kept while their wave
    // and amount stay the same.
    PdWaveShape shapeCache[2];

    // renderPair during a crossfade or of the wave.
    FloatPair renderOtherPair() noexcept;
    inline float step() noexcept;
    // The crossfade's sample: value blended with the faded-out wave, which steps on; and the
    // blend alone of the faded-out wave's value, old.
    inline float fadeStep (float value) noexcept;
    inline float blendFade (float old, float value) noexcept;
    float evaluate (int slot, int mode, PdWave wave, float phase, float amount, float gain) noexcept;
};
} // namespace quarlow::dsp
