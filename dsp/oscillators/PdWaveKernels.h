#pragma once

#include "dsp/maths/SameBits.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"
#include "PdWave.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quarlow::dsp
{
// The waves' shapes and their evaluation, inline, for the oscillators' per-sample paths: a call
// into PdWave.cpp cost them its overhead and a second dispatch on the wave.
namespace pd_wave
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kFourPi = 12.566371f;

// k - floor (k), to the bit. Above zero and below 2^23 floor is truncation, which the processor
// converts in two instructions; the library's general floor takes the rest (zeros of either
// sign, negatives, NaN).
inline float fractionOf (float k) noexcept
{
    if (k > 0.0f && k < 8388608.0f)
        return k - static_cast<float> (static_cast<int> (k));
    return k - std::floor (k);
}

// The resonant waves' fast phase for a clamped amount.
inline float resonantPhaseOf (float p, float a, float resonanceRatio) noexcept
{
    const float r = std::max (1.0f + (resonanceRatio - 1.0f) * a, 1.0f);
    return fractionOf (r * p);
}

// The resonant saw and triangle from the cosine of the fast phase they share.
inline float resonantSawFromCosine (float c, float p) noexcept { return 1.0f - (0.5f - 0.5f * c) * 2.0f * (1.0f - p); }

inline float resonantTriangleFromCosine (float c, float p) noexcept
{
    const float w = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
    return 2.0f * w * (0.5f + 0.5f * c) - 1.0f;
}

__attribute__ ((always_inline)) inline PdWaveShape makeShape (int wave, float amount, float resonanceRatio) noexcept
{
    const float a = std::clamp (amount, 0.0f, 1.0f);
    PdWaveShape shape;
    shape.wave = wave;
    shape.amount = amount;
    shape.resonanceRatio = resonanceRatio;

    // The two slopes of a two-segment phase with its knee at m.
    const auto twoSegment = [&shape] (float m) noexcept
    {
        shape.first = (0.5f - m) / (1.0f - m);
        shape.second = (0.5f - m) / m;
    };

    switch (static_cast<unsigned int> (wave))
    {
        case 0: // saw
            twoSegment (std::clamp (0.5f - 0.5f * a, 0.01f, 0.5f));
            break;
        case 1: // square
        {
            const float s = std::clamp (std::sqrt (std::sqrt (a)), 0.0f, 0.999f); // a^(1/4), without a power
            shape.first = s / (1.0f - s);
            break;
        }
        case 2: // pulse
        {
            const float t = std::clamp (a, 0.0f, 0.99f);
            shape.first = t / (1.0f - t);
            break;
        }
        case 3: // sinepulse
            twoSegment (std::clamp (0.5f - 0.49f * a, 0.01f, 0.5f));
            break;
        case 4: // halfsine
            shape.first = std::clamp (0.5f - 0.5f * a, 0.01f, 0.5f);
            break;
        case 5: // the resonant waves: their fast phase's ratio
        case 6:
        case 7:
        case 9:
            shape.first = std::max (1.0f + (resonanceRatio - 1.0f) * a, 1.0f);
            break;
        default:
            break;
    }
    return shape;
}

// Four floats as the lanes of one vector (a vector extension of GCC and Clang): the pair forms
// below keep a pair's two samples in lanes 0 and 1, and a second value of each in lanes 2 and 3.
using FloatQuad = float __attribute__ ((vector_size (16)));

// std::clamp in every lane, its comparisons in its order.
inline FloatQuad clampLanes (FloatQuad v, float lo, float hi) noexcept
{
    const FloatQuad low = { lo, lo, lo, lo }, high = { hi, hi, hi, hi };
    const FloatQuad belowHigh = high < v ? high : v;
    return v < low ? low : belowHigh;
}

// The waves whose angle is a phase bent by two slopes: saw, pulse and sinepulse.
constexpr bool hasTwoSlopes (int wave) noexcept { return wave == 0 || wave == 2 || wave == 3; }

// makeShape's slopes of such a wave at two amounts, given in the lanes { a, b, a, b }, as the
// lanes { first (a), first (b), second (a), second (b) }: each lane makeShape's operations, and
// the four divisions of a moving envelope's pair in one. For amounts within [0, 1] (or NaN), as
// an oscillator's are: makeShape's clamps then only ever act on the side kept here.
template <int wave>
inline FloatQuad slopesInLanes (FloatQuad amounts) noexcept
{
    static_assert (hasTwoSlopes (wave));
    if constexpr (wave == 2)
    {
        const FloatQuad most = { 0.99f, 0.99f, 0.99f, 0.99f };
        const FloatQuad t = most < amounts ? most : amounts;
        return t / (1.0f - t);
    }
    else
    {
        // 0.5 less a share of an amount within [0, 1] stays within [0, 0.5].
        const FloatQuad least = { 0.01f, 0.01f, 0.01f, 0.01f };
        const FloatQuad knee = 0.5f - (wave == 0 ? 0.5f : 0.49f) * amounts;
        const FloatQuad m = knee < least ? least : knee;
        const FloatQuad rest = 1.0f - m;
        return (0.5f - m) / FloatQuad { rest[0], rest[1], m[2], m[3] };
    }
}

// The angles of such a wave at the phases p and q, in lanes 0 and 1, from slopesInLanes' lanes:
// each lane the scalar angle's operations (sawAngle, pulseAngle, sinepulseAngle below).
template <int wave>
inline FloatQuad anglesInLanes (FloatQuad slopes, float p, float q) noexcept
{
    static_assert (hasTwoSlopes (wave));
    const FloatQuad phases = { p, q, p, q };
    const FloatQuad rest = 1.0f - phases;
    if constexpr (wave == 2)
    {
        const FloatQuad bent = slopes * rest;
        return kTwoPi * (phases - (phases < bent ? phases : bent));
    }
    else
    {
        const FloatQuad bent = slopes * FloatQuad { rest[0], rest[1], phases[2], phases[3] };
        const FloatQuad other = { bent[2], bent[3], bent[2], bent[3] };
        return (wave == 0 ? kTwoPi : kFourPi) * (phases + (other < bent ? other : bent));
    }
}

// The angles whose cosines the plain waves are at a phase p.
inline float sawAngle (const PdWaveShape& shape, float p) noexcept
{
    return kTwoPi * (p + std::min (shape.first * (1.0f - p), shape.second * p));
}

inline float squareAngle (const PdWaveShape& shape, float p) noexcept
{
    const float u = fractionOf (2.0f * p + 1.0f);
    float q = u - std::min (shape.first * (1.0f - u), u);
    if (p >= 0.5f)
        q += 1.0f;
    return kPi * q;
}

inline float pulseAngle (const PdWaveShape& shape, float p) noexcept
{
    return kTwoPi * (p - std::min (shape.first * (1.0f - p), p));
}

inline float sinepulseAngle (const PdWaveShape& shape, float p) noexcept
{
    return kFourPi * (p + std::min (shape.first * (1.0f - p), shape.second * p));
}

inline float halfsineAngle (const PdWaveShape& shape, float p) noexcept
{
    if (p < 0.5f)
        return kTwoPi * p;
    return kTwoPi * std::min (0.5f + 0.5f * (p - 0.5f) / shape.first, 1.0f);
}

// The angle of the resonant waves' fast phase; only they pay for it.
inline float resonantAngle (const PdWaveShape& shape, float p) noexcept
{
    return kTwoPi * fractionOf (shape.first * p);
}

// The level the resonant trapezoid and pulse give their fast phase's sine and cosine.
inline float trapezoidLevel (float p) noexcept { return std::min (2.0f * (1.0f - p), 1.0f); }
inline float respulseLevel (float p) noexcept { return p < 0.5f ? 1.0f - 2.0f * p : 2.0f * (p - 0.5f); }

__attribute__ ((always_inline)) inline float evaluateShape (const PdWaveShape& shape, float p) noexcept
{
    // The plain waves' angles cross a quadrant a few times a cycle, a branch the processor
    // predicts; the resonant waves' fast phase crosses too often for that. A phase within one
    // cycle keeps every angle within a few turns: no range check.
    switch (static_cast<unsigned int> (shape.wave))
    {
        case 0: return fastCosOfSteadyAngleWithinLimit (sawAngle (shape, p));
        case 1: return fastCosOfSteadyAngleWithinLimit (squareAngle (shape, p));
        case 2: return fastCosOfSteadyAngleWithinLimit (pulseAngle (shape, p));
        case 3: return fastCosOfSteadyAngleWithinLimit (sinepulseAngle (shape, p));
        case 4: return fastCosOfSteadyAngleWithinLimit (halfsineAngle (shape, p));
        case 5: return resonantSawFromCosine (fastCosWithinLimit (resonantAngle (shape, p)), p);
        case 6: return resonantTriangleFromCosine (fastCosWithinLimit (resonantAngle (shape, p)), p);
        case 7: return fastSinWithinLimit (resonantAngle (shape, p)) * trapezoidLevel (p);
        case 8: return p < 0.5f ? 1.0f : -1.0f;
        case 9: return fastCosWithinLimit (resonantAngle (shape, p)) * respulseLevel (p);
        default: return 0.0f;
    }
}

// The angle whose sine or cosine a wave known at compile time takes at a phase p.
template <int wave>
inline float angleOf (const PdWaveShape& shape, float p) noexcept
{
    if constexpr (wave == 0)
        return sawAngle (shape, p);
    else if constexpr (wave == 1)
        return squareAngle (shape, p);
    else if constexpr (wave == 2)
        return pulseAngle (shape, p);
    else if constexpr (wave == 3)
        return sinepulseAngle (shape, p);
    else if constexpr (wave == 4)
        return halfsineAngle (shape, p);
    else if constexpr (wave == 8)
        return 0.0f; // the square of pwm takes no angle
    else
        return resonantAngle (shape, p);
}

// evaluateShape at the phases p and q from their angles (angleOf), both sines or cosines in
// one vector.
template <int wave>
inline FloatPair valuesFromAngles (float a, float p, float b, float q) noexcept
{
    if constexpr (wave <= 4)
        return fastCosOfSteadyAnglePairWithinLimit (a, b);
    else if constexpr (wave == 5)
    {
        const auto c = fastCosPairWithinLimit (a, b);
        return { resonantSawFromCosine (c.first, p), resonantSawFromCosine (c.second, q) };
    }
    else if constexpr (wave == 6)
    {
        const auto c = fastCosPairWithinLimit (a, b);
        return { resonantTriangleFromCosine (c.first, p), resonantTriangleFromCosine (c.second, q) };
    }
    else if constexpr (wave == 7)
    {
        const auto s = fastSinPairWithinLimit (a, b);
        return { s.first * trapezoidLevel (p), s.second * trapezoidLevel (q) };
    }
    else if constexpr (wave == 8)
        return { p < 0.5f ? 1.0f : -1.0f, q < 0.5f ? 1.0f : -1.0f };
    else
    {
        const auto c = fastCosPairWithinLimit (a, b);
        return { c.first * respulseLevel (p), c.second * respulseLevel (q) };
    }
}

// Calls body (std::integral_constant<int, wave>) for a wave index, or returns fallback for an
// unknown one: code written once per wave, with the wave's branches decided at compile time.
template <typename Body, typename Result>
__attribute__ ((always_inline)) inline Result forWave (int wave, Body&& body, Result fallback) noexcept
{
    switch (static_cast<unsigned int> (wave))
    {
        case 0: return body (std::integral_constant<int, 0> {});
        case 1: return body (std::integral_constant<int, 1> {});
        case 2: return body (std::integral_constant<int, 2> {});
        case 3: return body (std::integral_constant<int, 3> {});
        case 4: return body (std::integral_constant<int, 4> {});
        case 5: return body (std::integral_constant<int, 5> {});
        case 6: return body (std::integral_constant<int, 6> {});
        case 7: return body (std::integral_constant<int, 7> {});
        case 8: return body (std::integral_constant<int, 8> {});
        case 9: return body (std::integral_constant<int, 9> {});
        default: return fallback;
    }
}

// evaluateShape at two phases, both sines or cosines in one vector.
__attribute__ ((always_inline)) inline FloatPair evaluateShapePair (const PdWaveShape& shape, float p, float q) noexcept
{
    return forWave (
        shape.wave,
        [&shape, p, q] (auto wave) noexcept
        { return valuesFromAngles<wave()> (angleOf<wave()> (shape, p), p, angleOf<wave()> (shape, q), q); },
        FloatPair { 0.0f, 0.0f });
}

// Keeps a fresh shape in `held`, field by field: copied whole, it goes through the stack as
// one wide load of narrow stores, which the processor cannot forward (a stall on every change).
inline void hold (PdWaveShape& held, const PdWaveShape& shape) noexcept
{
    held.wave = shape.wave;
    held.amount = shape.amount;
    held.resonanceRatio = shape.resonanceRatio;
    held.first = shape.first;
    held.second = shape.second;
}

inline bool holds (const PdWaveShape& held, int wave, float amount, float resonanceRatio) noexcept
{
    return held.wave == wave && sameBits (held.amount, amount) && sameBits (held.resonanceRatio, resonanceRatio);
}

// evaluatePdWave of PdWave.h, inline.
__attribute__ ((always_inline)) inline float evaluate (int wave, float p, float amount, float resonanceRatio) noexcept
{
    return evaluateShape (makeShape (wave, amount, resonanceRatio), p);
}

// evaluatePdWave of PdWave.h with a held shape, inline.
__attribute__ ((always_inline)) inline float evaluate (PdWaveShape& held, int wave, float p, float amount, float resonanceRatio) noexcept
{
    if (holds (held, wave, amount, resonanceRatio))
        return evaluateShape (held, p);
    const PdWaveShape shape = makeShape (wave, amount, resonanceRatio);
    const float value = evaluateShape (shape, p);
    hold (held, shape); // after the value
    return value;
}
} // namespace pd_wave
} // namespace quarlow::dsp
