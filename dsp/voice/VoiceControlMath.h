#pragma once

#include <algorithm>
#include <cmath>

namespace quarlow::dsp::voice_control_math
{
constexpr float twoPiF = 6.2831855f;

// Pitch sums beyond ten octaves either way are far outside hearing; clamping them keeps the
// exponentials finite however many routes stack on pitch.
constexpr float maxPitchSemitones = 120.0f;

// Level destinations may boost past their knobs, but not without limit: stacked routes could
// otherwise overflow a gain to infinity.
constexpr float maxModulatedGain = 15.848932f; // +24 dB

inline float gainOfDecibels (float db) noexcept { return db <= -90.0f ? 0.0f : std::pow (10.0f, db * 0.05f); }

// A decibel sum multiplies only when it is not 0; at or below -90 dB it silences.
inline float decibelFactor (float db) noexcept { return db == 0.0f ? 1.0f : gainOfDecibels (db); }

inline float semitoneRatio (float semitones) noexcept
{
    return semitones == 0.0f ? 1.0f : std::exp2 (std::clamp (semitones, -maxPitchSemitones, maxPitchSemitones) / 12.0f);
}

inline float logMap (float s, float low, float high) noexcept
{
    return std::exp (std::log (low) + s * (std::log (high) - std::log (low)));
}
} // namespace quarlow::dsp::voice_control_math
