#pragma once

#include "dsp/maths/SineLanes.h"

namespace quarlow::dsp
{
// The ten phase-distortion waves, numbered as the wave choice parameters store them.
enum class PdWave : int
{
    saw = 0,
    square = 1,
    pulse = 2,
    sinepulse = 3,
    halfsine = 4,
    ressaw = 5,
    restriangle = 6,
    restrapezoid = 7,
    pwm = 8,
    respulse = 9
};

constexpr int kNumPdWaves = 10;

// The resonance ratio with which the voice's oscillators and the sub play every wave.
constexpr float kPdResonanceRatio = 16.0f;

// Value of one wave at a phase in [0, 1), for a distortion amount (clamped to [0, 1]) and a
// resonance ratio. Pure; safe from any thread. Waves outside 0..9 give silence.
float evaluatePdWave (int wave, float phase, float amount, float resonanceRatio) noexcept;

// What a wave takes from its amount and resonance ratio alone, held between samples: a run
// of samples at one amount (a held or silent envelope, the sub's per-block amount) then pays
// only for the phase, not for the amount's divisions and roots.
struct PdWaveShape
{
    int wave = -1; // -1: nothing held yet
    float amount = 0.0f, resonanceRatio = 0.0f; // as given, unclamped: what decides whether it still holds
    float first = 0.0f, second = 0.0f;          // the wave's own constants
};

// evaluatePdWave to the bit, with `held` reused while wave, amount and ratio stay the same
// and worked out anew (and kept) when one of them changes.
float evaluatePdWave (PdWaveShape& held, int wave, float phase, float amount, float resonanceRatio) noexcept;

// evaluatePdWave (held, ...) at two phases p and q, to the bit, for less than two calls: one
// check of the held shape, and both sines or cosines as the two lanes of one vector.
FloatPair evaluatePdWavePair (PdWaveShape& held, int wave, float p, float q, float amount, float resonanceRatio) noexcept;

// The resonant saw and the resonant triangle at one phase and amount, exactly as
// evaluatePdWave gives them, for the price of one: they share their fast phase's cosine.
struct ResonantSawAndTriangle
{
    float saw, triangle;
};
ResonantSawAndTriangle evaluateResonantSawAndTriangle (float phase, float amount, float resonanceRatio) noexcept;

// Ten loudness-matching gains in wave order: each brings its wave, at full distortion, to the
// RMS of the saw at full distortion. Computed once on first use, read-only afterwards.
const float* getPdWaveNormalisationGains() noexcept;

// The table gain of a wave, or 1 for a wave outside 0..9.
float getPdWaveNormalisationGain (int wave) noexcept;
} // namespace quarlow::dsp
