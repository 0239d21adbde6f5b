#include "PdOscillator.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/SameBits.h"
#include "PdWaveKernels.h"
#include "PhaseWrap.h"
#include "PolyBlep.h"
#include "RestartCrossfade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace quarlow::dsp
{
namespace
{
inline float smoothstep (float x) noexcept { return x * x * (3.0f - 2.0f * x); }

// Pulse width bends the phase so that the first half of the wave takes `width` of the cycle.
inline float warpedPhase (float p, float width) noexcept
{
    if (width != 0.5f)
        p = p < width ? 0.5f * p / width
                      : 0.5f + 0.5f * (p - width) / (1.0f - width);
    return p;
}

// A wave's angle at a warped phase, from the shape `held` keeps while the amount stands: a moving
// amount takes a fresh shape each sample and leaves `held` as it is.
template <int wave>
__attribute__ ((always_inline)) inline float angleWithHeldShape (PdWaveShape& held, float amount, bool moving, float warped) noexcept
{
    if (! moving && pd_wave::holds (held, wave, amount, kPdResonanceRatio))
        return pd_wave::angleOf<wave> (held, warped);
    const PdWaveShape shape = pd_wave::makeShape (wave, amount, kPdResonanceRatio);
    const float angle = pd_wave::angleOf<wave> (shape, warped);
    if (! moving)
        pd_wave::hold (held, shape);
    return angle;
}
} // namespace

PdOscillator::PdOscillator()
{
    // Build the shared gain table here, on the constructing thread, never on the audio thread.
    normalisationGains = getPdWaveNormalisationGains();

    dcwEnvelope.setSampleRate (sampleRate);
    dcwEnvelope.setParameters ({ 0.1f, 0.1f, 1.0f, 0.1f });
}

void PdOscillator::setSampleRate (double rate)
{
    sampleRate = rate;
    inverseSampleRate = rate > 0.0 ? static_cast<float> (1.0 / rate) : 0.0f;

    phase = 0.0f;
    increment = 0.0f;
    wrapped = false;
    wrapFraction = 0.0f;
    pendingSyncCorrection = 0.0f;
    crossfadeRemaining = 0;
    oldPhase = 0.0f;
    oldDcwAmount = 0.0f;
    oldIncrement = 0.0f;

    if (rate > 0.0)
    {
        dcwEnvelope.setSampleRate (rate);
        // Re-derive the stage rates now, so envelope times in seconds hold at the new rate even
        // for a note that sounds across the change.
        dcwEnvelope.setParameters (dcwEnvelope.getParameters());
    }

    crossfadeLength = std::max (1, static_cast<int> (rate * 0.005 + 0.5));
}

void PdOscillator::reset() noexcept
{
    // The wave settings and amount as constructed too: the first restart after a reset fades
    // from them, so a reset oscillator plays its next note as a new one does.
    const WaveSettings initial;
    wave = initial.wave;
    gain = initial.gain;
    pulseWidth = initial.pulseWidth;
    morph = initial.morph;
    lastDcwAmount = 0.0f;
    phase = 0.0f;
    increment = 0.0f;
    dcwEnvelope.reset();
    wrapped = false;
    wrapFraction = 0.0f;
    pendingSyncCorrection = 0.0f;
    crossfadeRemaining = 0;
    oldPhase = 0.0f;
    oldDcwAmount = 0.0f;
    oldIncrement = 0.0f;
}

void PdOscillator::restartPhase (float startPhase) noexcept
{
    oldPhase = phase;
    oldDcwAmount = lastDcwAmount;
    oldIncrement = increment;
    oldSettings = { wave, gain, pulseWidth, morph };
    crossfadeRemaining = crossfadeLength;
    phase = wrapUnitPhase (startPhase);
}

template <typename WaveAt>
float PdOscillator::evaluateShapedWith (const WaveAt& waveAt, int slot, int waveIndex, float p, float width, float waveGain,
                                        bool polyBlep) const noexcept
{
    if (waveIndex != static_cast<int> (PdWave::pwm))
        return waveAt (slot, waveIndex, warpedPhase (p, width)) * waveGain;

    const float naive = p < width ? 1.0f : -1.0f;
    if (! polyBlep)
        return naive * waveGain;

    // Both edges step by 2 (from -1 to +1 and back), which is what one residual corrects.
    const float dt = increment;
    float fallingEdgePhase = p - width;
    if (fallingEdgePhase < 0.0f)
        fallingEdgePhase += 1.0f;

    const float value = naive - (2.0f * width - 1.0f)
                        + polyBlepResidual (p, dt)
                        - polyBlepResidual (fallingEdgePhase, dt);
    return value * waveGain;
}

template <typename WaveAt>
float PdOscillator::evaluateMorphedWith (const WaveAt& waveAt, float p, float amount, const WaveSettings& settings,
                                         bool polyBlep) const noexcept
{
    const int waveIndex = static_cast<int> (settings.wave);

    // The resonant saw morphs toward the resonant triangle: both from one cosine.
    if (settings.morph > 0.0f && settings.wave == PdWave::ressaw)
    {
        const auto pair = evaluateResonantSawAndTriangle (warpedPhase (p, settings.pulseWidth), amount, kPdResonanceRatio);
        const float v = pair.saw * settings.gain;
        const float w = pair.triangle * normalisationGains[static_cast<int> (PdWave::restriangle)];
        return v + (w - v) * settings.morph;
    }

    const float v = evaluateShapedWith (waveAt, 0, waveIndex, p, settings.pulseWidth, settings.gain, polyBlep);

    const bool inRange = static_cast<unsigned int> (waveIndex) < static_cast<unsigned int> (kNumPdWaves);
    if (settings.morph > 0.0f && inRange && settings.wave != PdWave::pwm)
    {
        const int next = (waveIndex + 1) % kNumPdWaves;
        const float w = evaluateShapedWith (waveAt, 1, next, p, settings.pulseWidth, normalisationGains[next], polyBlep);
        return v + (w - v) * settings.morph;
    }

    return v;
}

float PdOscillator::evaluateShaped (int waveIndex, float p, float amount, float width, float waveGain, bool polyBlep) const noexcept
{
    const auto waveAt = [amount] (int, int w, float q) noexcept { return evaluatePdWave (w, q, amount, kPdResonanceRatio); };
    return evaluateShapedWith (waveAt, 0, waveIndex, p, width, waveGain, polyBlep);
}

float PdOscillator::evaluateMorphed (float p, float amount, const WaveSettings& settings, bool polyBlep) const noexcept
{
    const auto waveAt = [amount] (int, int w, float q) noexcept { return evaluatePdWave (w, q, amount, kPdResonanceRatio); };
    return evaluateMorphedWith (waveAt, p, amount, settings, polyBlep);
}

float PdOscillator::evaluateRunning (float p, float amount) noexcept
{
    const auto waveAt = [this, amount] (int slot, int w, float q) noexcept
    { return evaluatePdWave (shapeCache[slot], w, q, amount, kPdResonanceRatio); };
    return evaluateMorphedWith (waveAt, p, amount, { wave, gain, pulseWidth, morph }, true);
}

bool PdOscillator::hasSameStateAs (const PdOscillator& o) const noexcept
{
    const auto sameSettings = [] (const WaveSettings& a, const WaveSettings& b) noexcept
    {
        return a.wave == b.wave && sameBits (a.gain, b.gain) && sameBits (a.pulseWidth, b.pulseWidth) && sameBits (a.morph, b.morph);
    };
    return sameBits (sampleRate, o.sampleRate) && sameBits (inverseSampleRate, o.inverseSampleRate) && sameBits (phase, o.phase)
           && sameBits (increment, o.increment) && sameBits (frequency, o.frequency) && sameBits (dcwDepth, o.dcwDepth)
           && sameBits (gain, o.gain) && wave == o.wave && sameBits (pulseWidth, o.pulseWidth) && sameBits (morph, o.morph)
           && syncEnabled == o.syncEnabled && wrapped == o.wrapped && sameBits (wrapFraction, o.wrapFraction)
           && sameBits (pendingSyncCorrection, o.pendingSyncCorrection) && crossfadeLength == o.crossfadeLength
           && crossfadeRemaining == o.crossfadeRemaining && sameBits (oldPhase, o.oldPhase) && sameBits (oldDcwAmount, o.oldDcwAmount)
           && sameBits (oldIncrement, o.oldIncrement) && sameSettings (oldSettings, o.oldSettings)
           && sameBits (lastDcwAmount, o.lastDcwAmount);
}

void PdOscillator::copyStateFrom (const PdOscillator& other) noexcept
{
    const auto* partner = syncMaster;
    const float ownFrequency = frequency;
    *this = other;
    syncMaster = partner;
    frequency = ownFrequency;
}

inline void PdOscillator::advancePhaseUnobserved() noexcept
{
    phase += increment;
    if (mayLeaveUnitRange (phase))
        phase = wrapUnitPhase (phase);
}

inline void PdOscillator::advancePhase() noexcept
{
    phase += increment;

    if (mayLeaveUnitRange (phase) && (phase >= 1.0f || phase < 0.0f))
    {
        // The part of the sample before the crossing, in whichever direction it was crossed.
        const float overshoot = phase >= 1.0f ? phase - 1.0f : -phase;
        const float magnitude = std::abs (increment);
        wrapped = true;
        wrapFraction = magnitude > 0.0f ? std::clamp (1.0f - overshoot / magnitude, 0.0f, 1.0f) : 0.0f;
        phase = wrapUnitPhase (phase);
    }
    else
    {
        wrapped = false;
        wrapFraction = 0.0f;
    }
}

__attribute__ ((always_inline)) inline void PdOscillator::blendRestartCrossfade (float& out, float old) const noexcept
{
    const float x = 1.0f - static_cast<float> (crossfadeRemaining) / static_cast<float> (crossfadeLength);
    const float s = smoothstep (x);
    out = (1.0f - s) * old + s * out;
}

template <bool audible>
__attribute__ ((always_inline)) inline void PdOscillator::stepRestartCrossfade (float& out) noexcept
{
    if constexpr (audible)
        blendRestartCrossfade (out, evaluateMorphed (oldPhase, oldDcwAmount, oldSettings, false));
    oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
    --crossfadeRemaining;
}

template <bool audible>
__attribute__ ((always_inline)) inline float PdOscillator::step (Wrap master, float dcwLevel) noexcept
{
    increment = frequency * inverseSampleRate;

    // Hard sync: restart where the master's wrap fell inside the last sample. The jump height
    // is taken even while silent: its trailing correction belongs to the next sample.
    bool synced = false;
    float syncStep = 0.0f;
    if (syncEnabled && master.wrapped)
    {
        const float w = std::clamp (master.fraction, 0.0f, 1.0f);
        const float before = evaluateRunning (phase, lastDcwAmount);
        phase = wrapUnitPhase ((1.0f - w) * increment);
        const float after = evaluateRunning (phase, lastDcwAmount);
        syncStep = after - before;
        synced = true;
    }

    const float envelope = std::clamp (dcwLevel * dcwDepth, 0.0f, 1.0f);

    // From a sixtieth of the rate upward the distortion is off, whichever way the phase runs.
    const float antiAliasLimit = std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f);
    lastDcwAmount = std::min (antiAliasLimit, envelope);

    // Without morph or pulse-width modulation the running wave is one cached shape at the
    // warped phase: taken directly, without the general path's settings and checks.
    float out = 0.0f;
    if constexpr (audible)
        out = morph > 0.0f || wave == PdWave::pwm
                  ? evaluateRunning (phase, lastDcwAmount)
                  : evaluatePdWave (shapeCache[0], static_cast<int> (wave), warpedPhase (phase, pulseWidth), lastDcwAmount,
                                    kPdResonanceRatio)
                        * gain;

    // PolyBLEP of a sync jump of height h: h/2 times the residual on each side of it (the residual
    // spans a step of 2). The sample before the jump has already gone out, so the jump is held
    // back by one sample: this sample returns to the level before it plus the leading half, and
    // the trailing half is due with the next sample.
    out += pendingSyncCorrection;
    pendingSyncCorrection = 0.0f;
    if (synced && std::abs (syncStep) > 1.0e-9f)
    {
        out += syncStep * (0.5f * polyBlepResidual (phase + 1.0f - increment, increment) - 1.0f);
        pendingSyncCorrection = 0.5f * syncStep * polyBlepResidual (phase, increment);
    }

    if (crossfadeRemaining > 0)
        stepRestartCrossfade<audible> (out);

    advancePhase();
    return out;
}

float PdOscillator::renderSample() noexcept { return renderSample (dcwEnvelope.getNextSample()); }

float PdOscillator::renderSample (float dcwLevel) noexcept { return step<true> (masterWrap(), dcwLevel); }

void PdOscillator::skipSample() noexcept { skipSample (dcwEnvelope.getNextSample()); }

void PdOscillator::skipSample (float dcwLevel) noexcept { step<false> (masterWrap(), dcwLevel); }

void PdOscillator::renderSyncedPair (std::array<float, 2>& out, const std::array<Wrap, 2>& masterWraps) noexcept
{
    renderSyncedPair (out, masterWraps, nextOwnLevels().data());
}

void PdOscillator::skipSyncedPair (const std::array<Wrap, 2>& masterWraps) noexcept
{
    skipSyncedPair (masterWraps, nextOwnLevels().data());
}

void PdOscillator::skipSyncedPair (const std::array<Wrap, 2>& masterWraps, const float* dcwLevels) noexcept
{
    step<false> (masterWraps[0], dcwLevels[0]);
    step<false> (masterWraps[1], dcwLevels[1]);
}

void PdOscillator::renderPair (std::array<float, 2>& out) noexcept { renderPair (out, nextOwnLevels().data()); }

void PdOscillator::renderPair (std::array<float, 2>& out, Wrap& firstWrap) noexcept { renderPair (out, firstWrap, nextOwnLevels().data()); }

void PdOscillator::skipPair() noexcept { skipPair (nextOwnLevels().data()); }

void PdOscillator::skipPair (Wrap& firstWrap) noexcept { skipPair (firstWrap, nextOwnLevels().data()); }

__attribute__ ((always_inline)) inline float PdOscillator::nextPairAmount (float dcwLevel, float antiAliasLimit, bool& moving) noexcept
{
    const float envelope = std::clamp (dcwLevel * dcwDepth, 0.0f, 1.0f);
    const float amount = std::min (antiAliasLimit, envelope);
    moving = ! sameBits (amount, lastDcwAmount);
    lastDcwAmount = amount;
    return amount;
}

template <bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::advancePairPhase (std::size_t k, Wrap* firstWrap) noexcept
{
    // Where the first sample wrapped is nobody's business unless a partner listens: only the
    // second one's is kept.
    if (k == 1)
        advancePhase();
    else if constexpr (observeFirstWrap)
    {
        advancePhase();
        *firstWrap = lastWrap();
    }
    else
        advancePhaseUnobserved();
}

template <int waveIndex, bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::plainPairAngles (std::array<float, 2>& angles, std::array<float, 2>& warped,
                                                                           Wrap* firstWrap, const float* dcwLevels,
                                                                           float antiAliasLimit) noexcept
{
    // Unrolled, so that both angles stay in registers: written to memory one at a time and read
    // back as one vector, they waited for the stores to drain on every pair.
#pragma GCC unroll 2
    for (std::size_t k = 0; k < 2; ++k)
    {
        bool moving;
        const float amount = nextPairAmount (dcwLevels[k], antiAliasLimit, moving);
        warped[k] = warpedPhase (phase, pulseWidth);
        angles[k] = angleWithHeldShape<waveIndex> (shapeCache[0], amount, moving, warped[k]);

        advancePairPhase<observeFirstWrap> (k, firstWrap);
    }
}

template <int waveIndex, bool observeFirstWrap>
__attribute__ ((always_inline)) inline PdOscillator::FloatQuad PdOscillator::twoSlopePairAngles (Wrap* firstWrap, const float* dcwLevels,
                                                                                          float antiAliasLimit) noexcept
{
    // plainPairAngles of a wave with two slopes, both samples' shapes and angles in the lanes of
    // one vector. The held shape serves a pair whose amount stands; a moving one takes both
    // shapes afresh (the same values), and the second is held once it stands.

    // nextPairAmount of both samples, in the lanes { a0, a1, a0, a1 } (std::min (limit, envelope)
    // per lane, its comparison in its order).
    const float level0 = dcwLevels[0], level1 = dcwLevels[1];
    const FloatQuad envelopes = pd_wave::clampLanes (FloatQuad { level0, level1, level0, level1 } * dcwDepth, 0.0f, 1.0f);
    const FloatQuad limit = { antiAliasLimit, antiAliasLimit, antiAliasLimit, antiAliasLimit };
    const FloatQuad amounts = envelopes < limit ? envelopes : limit;
    const float a0 = amounts[0], a1 = amounts[1];
    const bool moving0 = ! sameBits (a0, lastDcwAmount), moving1 = ! sameBits (a1, a0);
    lastDcwAmount = a1;

    PdWaveShape& held = shapeCache[0];
    pd_wave::FloatQuad slopes;
    if (! (moving0 || moving1) && pd_wave::holds (held, waveIndex, a0, kPdResonanceRatio))
        slopes = pd_wave::FloatQuad { held.first, held.first, held.second, held.second };
    else
    {
        slopes = pd_wave::slopesInLanes<waveIndex> (amounts);
        if (! moving1)
        {
            held.wave = waveIndex;
            held.amount = a1;
            held.resonanceRatio = kPdResonanceRatio;
            held.first = slopes[1];
            held.second = waveIndex == 2 ? 0.0f : slopes[3]; // the pulse has one slope
        }
    }

    const float p = warpedPhase (phase, pulseWidth);
    advancePairPhase<observeFirstWrap> (0, firstWrap);
    const float q = warpedPhase (phase, pulseWidth);
    advancePairPhase<observeFirstWrap> (1, firstWrap);
    return pd_wave::anglesInLanes<waveIndex> (slopes, p, q);
}

__attribute__ ((always_inline)) inline void PdOscillator::finishPlainPair (std::array<float, 2>& out, float first, float second) noexcept
{
    out[0] = first * gain + pendingSyncCorrection;
    pendingSyncCorrection = 0.0f;
    out[1] = second * gain + pendingSyncCorrection;
}

template <int waveIndex, bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::renderPlainPair (std::array<float, 2>& out, Wrap* firstWrap,
                                                                           const float* dcwLevels, float antiAliasLimit) noexcept
{
    // A plain wave without a crossfade, its wave known here: the two samples' angles one after
    // the other, then both sines or cosines in the lanes of one vector. Each lane does what the
    // sample-by-sample form below does, to the bit.
    if constexpr (pd_wave::hasTwoSlopes (waveIndex))
    {
        const auto angles = twoSlopePairAngles<waveIndex, observeFirstWrap> (firstWrap, dcwLevels, antiAliasLimit);
        const FloatPair values = fastCosOfSteadyAnglePairWithinLimit (
            DoubleLanes { static_cast<double> (angles[0]), static_cast<double> (angles[1]) });
        finishPlainPair (out, values.first, values.second);
    }
    else
    {
        std::array<float, 2> angles, warped;
        plainPairAngles<waveIndex, observeFirstWrap> (angles, warped, firstWrap, dcwLevels, antiAliasLimit);

        const FloatPair values = pd_wave::valuesFromAngles<waveIndex> (angles[0], warped[0], angles[1], warped[1]);
        finishPlainPair (out, values.first, values.second);
    }
}

template <int waveIndex, bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::renderMorphedPair (std::array<float, 2>& out, Wrap* firstWrap,
                                                                             const float* dcwLevels, float antiAliasLimit) noexcept
{
    // evaluateMorphed of the running settings at both samples, the plain pair's way: the angles
    // of both waves at both samples first, then each wave's two sines or cosines in one vector.
    constexpr int next = (waveIndex + 1) % kNumPdWaves;
    std::array<float, 2> angles, nextAngles, warped;
#pragma GCC unroll 2 // as in renderPlainPair
    for (std::size_t k = 0; k < 2; ++k)
    {
        bool moving;
        const float amount = nextPairAmount (dcwLevels[k], antiAliasLimit, moving);
        warped[k] = warpedPhase (phase, pulseWidth);
        angles[k] = angleWithHeldShape<waveIndex> (shapeCache[0], amount, moving, warped[k]);
        // The resonant saw's triangle shares its cosine.
        if constexpr (waveIndex != static_cast<int> (PdWave::ressaw))
            nextAngles[k] = angleWithHeldShape<next> (shapeCache[1], amount, moving, warped[k]);

        advancePairPhase<observeFirstWrap> (k, firstWrap);
    }

    FloatPair values, nextValues;
    if constexpr (waveIndex == static_cast<int> (PdWave::ressaw))
    {
        const FloatPair c = fastCosPairWithinLimit (angles[0], angles[1]);
        values = { pd_wave::resonantSawFromCosine (c.first, warped[0]), pd_wave::resonantSawFromCosine (c.second, warped[1]) };
        nextValues = { pd_wave::resonantTriangleFromCosine (c.first, warped[0]),
                       pd_wave::resonantTriangleFromCosine (c.second, warped[1]) };
    }
    else
    {
        values = pd_wave::valuesFromAngles<waveIndex> (angles[0], warped[0], angles[1], warped[1]);
        nextValues = pd_wave::valuesFromAngles<next> (nextAngles[0], warped[0], nextAngles[1], warped[1]);
    }
    const float nextGain = normalisationGains[next];
    const auto blend = [this, nextGain] (float value, float nextValue) noexcept
    {
        const float v = value * gain;
        const float w = nextValue * nextGain;
        return v + (w - v) * morph;
    };
    out[0] = blend (values.first, nextValues.first) + pendingSyncCorrection;
    pendingSyncCorrection = 0.0f;
    out[1] = blend (values.second, nextValues.second) + pendingSyncCorrection;
}

template <bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::renderPairWith (std::array<float, 2>& out, Wrap* firstWrap,
                                                                          const float* dcwLevels) noexcept
{
    // Without sync the two samples share their increment, its distortion limit and the choice
    // of path; only the envelope, the phase and a running crossfade move between them.
    increment = frequency * inverseSampleRate;
    const float antiAliasLimit = std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f);
    const bool general = morph > 0.0f || wave == PdWave::pwm;
    const int waveIndex = static_cast<int> (wave);
    if (! general && crossfadeRemaining <= 0)
    {
        const bool known = pd_wave::forWave (
            waveIndex,
            [&] (auto w) noexcept QUARLOW_INLINE_LAMBDA
            {
                renderPlainPair<w(), observeFirstWrap> (out, firstWrap, dcwLevels, antiAliasLimit);
                return true;
            },
            false);
        if (known)
            return;
    }
    // A morph between two waves that take an angle (neither is pwm's square).
    if (general && crossfadeRemaining <= 0)
    {
        const bool known = pd_wave::forWave (
            waveIndex,
            [&] (auto w) noexcept QUARLOW_INLINE_LAMBDA
            {
                if constexpr (w() == static_cast<int> (PdWave::pwm) || w() == static_cast<int> (PdWave::restrapezoid))
                    return false;
                else
                {
                    renderMorphedPair<w(), observeFirstWrap> (out, firstWrap, dcwLevels, antiAliasLimit);
                    return true;
                }
            },
            false);
        if (known)
            return;
    }

    for (std::size_t k = 0; k < 2; ++k)
    {
        // While the envelope moves the amount differs on every sample and a held shape would
        // only be stored to be dropped: the shape is worked out afresh then, and held again
        // once the amount stands (the same value either way).
        bool moving;
        const float amount = nextPairAmount (dcwLevels[k], antiAliasLimit, moving);

        const float warped = warpedPhase (phase, pulseWidth);
        float value = general  ? evaluateRunning (phase, amount)
                      : moving ? pd_wave::evaluate (waveIndex, warped, amount, kPdResonanceRatio) * gain
                               : pd_wave::evaluate (shapeCache[0], waveIndex, warped, amount, kPdResonanceRatio) * gain;
        value += pendingSyncCorrection;
        pendingSyncCorrection = 0.0f;

        if (crossfadeRemaining > 0)
            stepRestartCrossfade<true> (value);
        out[k] = value;

        advancePairPhase<observeFirstWrap> (k, firstWrap);
    }
}

template <bool observeFirstWrap>
__attribute__ ((always_inline)) inline void PdOscillator::skipPairWith (Wrap* firstWrap, float secondDcwLevel) noexcept
{
    increment = frequency * inverseSampleRate;

    // Only the second sample's amount is kept.
    const float envelope = std::clamp (secondDcwLevel * dcwDepth, 0.0f, 1.0f);
    lastDcwAmount = std::min (std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f), envelope);
    pendingSyncCorrection = 0.0f;

    for (int k = 0; k < 2 && crossfadeRemaining > 0; ++k)
    {
        oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
        --crossfadeRemaining;
    }

    if constexpr (observeFirstWrap)
    {
        advancePhase();
        *firstWrap = lastWrap();
    }
    else
        advancePhaseUnobserved();
    advancePhase();
}

template <int waveIndex>
__attribute__ ((always_inline)) inline void PdOscillator::cosinePairAnglesOf (float* angles, const float* dcwLevels) noexcept
{
    // renderPairWith's first steps and its plain path's angles, for a wave takesCosinePair admits.
    increment = frequency * inverseSampleRate;
    const float antiAliasLimit = std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f);
    if constexpr (pd_wave::hasTwoSlopes (waveIndex))
    {
        const auto pairAngles = twoSlopePairAngles<waveIndex, false> (nullptr, dcwLevels, antiAliasLimit);
        angles[0] = pairAngles[0];
        angles[1] = pairAngles[1];
    }
    else
    {
        std::array<float, 2> pairAngles, warped;
        plainPairAngles<waveIndex, false> (pairAngles, warped, nullptr, dcwLevels, antiAliasLimit);
        angles[0] = pairAngles[0];
        angles[1] = pairAngles[1];
    }
}

__attribute__ ((always_inline)) inline void PdOscillator::cosinePairAngles (float* angles, const float* dcwLevels) noexcept
{
    pd_wave::forWave (
        static_cast<int> (wave),
        [&] (auto w) noexcept QUARLOW_INLINE_LAMBDA
        {
            if constexpr (w() <= 4)
                cosinePairAnglesOf<w()> (angles, dcwLevels);
            return true;
        },
        false);
}

// After the bodies they take inline.
QUARLOW_ENGINE_CLONES void PdOscillator::renderPair (std::array<float, 2>& out, const float* dcwLevels) noexcept
{
    // The plain saw, the wave of most sounds, on a path of its own: it needs no register the
    // caller keeps, so it saves and restores none, which every other path's code made it do.
    if (takesPlainSaw())
    {
        increment = frequency * inverseSampleRate;
        const float antiAliasLimit = std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f);
        renderPlainPair<0, false> (out, nullptr, dcwLevels, antiAliasLimit);
        return;
    }
    renderOtherPair (out, dcwLevels);
}

QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void PdOscillator::renderOtherPair (std::array<float, 2>& out, const float* dcwLevels) noexcept
{
    renderPairWith<false> (out, nullptr, dcwLevels);
}

QUARLOW_ENGINE_CLONES void PdOscillator::renderTwoPairs (PdOscillator& a, std::array<float, 2>& outA, const float* levelsA,
                                                         PdOscillator& b, std::array<float, 2>& outB, const float* levelsB) noexcept
{
    // Two plain saws on a path of their own, as in renderPair.
    const auto limitOf = [] (PdOscillator& osc) noexcept QUARLOW_INLINE_LAMBDA
    {
        osc.increment = osc.frequency * osc.inverseSampleRate;
        return std::clamp (1.0f - 60.0f * std::abs (osc.increment), 0.0f, 1.0f);
    };
    const auto finish = [&] (const FloatQuad& anglesA, float b0, float b1) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto values = fastCosQuadWithinLimit ({ anglesA[0], anglesA[1], b0, b1 });
        a.finishPlainPair (outA, values[0], values[1]);
        b.finishPlainPair (outB, values[2], values[3]);
    };
    if (a.takesPlainSaw() && b.takesPlainSaw())
    {
        const FloatQuad anglesA = a.twoSlopePairAngles<0, false> (nullptr, levelsA, limitOf (a));
        const FloatQuad anglesB = b.twoSlopePairAngles<0, false> (nullptr, levelsB, limitOf (b));
        finish (anglesA, anglesB[0], anglesB[1]);
        return;
    }
    if (a.takesPlainSaw() && b.wave == PdWave::square && b.takesCosinePair())
        renderSawAndSquarePairs (a, outA, levelsA, b, outB, levelsB);
    else
        renderOtherTwoPairs (a, outA, levelsA, b, outB, levelsB);
}

QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void PdOscillator::renderSawAndSquarePairs (PdOscillator& a, std::array<float, 2>& outA,
                                                                                            const float* levelsA, PdOscillator& b,
                                                                                            std::array<float, 2>& outB,
                                                                                            const float* levelsB) noexcept
{
    // The square's angles without the jump on its wave, and without the frame the other waves' paths need.
    std::array<float, 4> angles;
    a.cosinePairAnglesOf<0> (angles.data(), levelsA);
    b.cosinePairAnglesOf<1> (angles.data() + 2, levelsB);
    const auto values = fastCosQuadWithinLimit (angles);
    a.finishPlainPair (outA, values[0], values[1]);
    b.finishPlainPair (outB, values[2], values[3]);
}

QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void PdOscillator::renderOtherTwoPairs (PdOscillator& a, std::array<float, 2>& outA,
                                                                                        const float* levelsA, PdOscillator& b,
                                                                                        std::array<float, 2>& outB,
                                                                                        const float* levelsB) noexcept
{
    if (! (a.takesCosinePair() && b.takesCosinePair()))
    {
        a.renderPairWith<false> (outA, nullptr, levelsA);
        b.renderPairWith<false> (outB, nullptr, levelsB);
        return;
    }
    // Each lane is the scalar cosine to the bit, as the pair's own two lanes are.
    std::array<float, 4> angles;
    a.cosinePairAngles (angles.data(), levelsA);
    b.cosinePairAngles (angles.data() + 2, levelsB);
    const auto values = fastCosQuadWithinLimit (angles);
    a.finishPlainPair (outA, values[0], values[1]);
    b.finishPlainPair (outB, values[2], values[3]);
}

QUARLOW_ENGINE_CLONES void PdOscillator::renderPair (std::array<float, 2>& out, Wrap& firstWrap, const float* dcwLevels) noexcept
{
    renderPairWith<true> (out, &firstWrap, dcwLevels);
}

QUARLOW_ENGINE_CLONES void PdOscillator::renderSyncedPair (std::array<float, 2>& out, const std::array<Wrap, 2>& masterWraps, const float* dcwLevels) noexcept
{
    // The master wraps once a cycle: between its wraps the pair is an unsynced one.
    if (! (syncEnabled && (masterWraps[0].wrapped || masterWraps[1].wrapped)))
    {
        renderPairWith<false> (out, nullptr, dcwLevels);
        return;
    }
    out[0] = step<true> (masterWraps[0], dcwLevels[0]);
    out[1] = step<true> (masterWraps[1], dcwLevels[1]);
}

void PdOscillator::skipPair (const float* dcwLevels) noexcept { skipPairWith<false> (nullptr, dcwLevels[1]); }

void PdOscillator::skipPair (Wrap& firstWrap, const float* dcwLevels) noexcept { skipPairWith<true> (&firstWrap, dcwLevels[1]); }

void PdOscillator::skipPairs (const float* frequencies, int count, float lastDepth) noexcept
{
    if (count < 1)
        return;
    for (int j = 0; j < 2 * count - 1; ++j)
        dcwEnvelope.getNextSample();
    skipPairs (frequencies, count, lastDepth, dcwEnvelope.getNextSample());
}

QUARLOW_ENGINE_CLONES void PdOscillator::skipPairs (const float* frequencies, int count, float lastDepth, float lastDcwLevel) noexcept
{
    if (count < 1)
        return;
    // What a pair leaves behind that the next one does not overwrite: the phase and the
    // crossfade. Only the last pair's increment, amount and wrap stay.
    float p = phase;
    for (int j = 0; j < count - 1; ++j)
    {
        const float step = frequencies[j] * inverseSampleRate;
        for (int k = 0; k < 2 && crossfadeRemaining > 0; ++k)
        {
            oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
            --crossfadeRemaining;
        }
        for (int k = 0; k < 2; ++k)
        {
            p += step;
            if (mayLeaveUnitRange (p))
                p = wrapUnitPhase (p);
        }
    }
    phase = p;

    const float savedDepth = dcwDepth;
    dcwDepth = lastDepth;
    const float savedFrequency = frequency;
    frequency = frequencies[count - 1];
    skipPairWith<false> (nullptr, lastDcwLevel);
    frequency = savedFrequency;
    dcwDepth = savedDepth;
}
namespace
{
using FloatOctet = float __attribute__ ((vector_size (32)));
using FloatFour = float __attribute__ ((vector_size (16)));
using BitQuad = std::uint64_t __attribute__ ((vector_size (32)));

// Inline only, as every helper here: no call passes a wide vector, whose convention differs
// between the engine's two compiled forms. So the compiler's note on that convention does not
// apply here.
#pragma GCC diagnostic ignored "-Wpsabi"
__attribute__ ((always_inline)) inline FloatOctet octetOf (float x) noexcept { return FloatOctet { x, x, x, x, x, x, x, x }; }

// std::clamp in every lane, its comparisons in its order.
__attribute__ ((always_inline)) inline FloatOctet clampOctet (FloatOctet v, float lo, float hi) noexcept
{
    const FloatOctet low = octetOf (lo), high = octetOf (hi);
    const FloatOctet belowHigh = high < v ? high : v;
    return v < low ? low : belowHigh;
}

// fastCosOfSteadyAngleWithinLimit of four angles, each lane its operations: trig::reduce, the
// kernel its quadrant picks, the negation. Four sub-samples in a row of a source at its own
// pitch lie on one side of a quadrant's edge nearly always: one kernel serves them all then.
//
// In two parts, the reduction (r, and the quadrant in q's low bits) and the rest, so that a loop
// can run each over many vectors: each part's chain is short, and the processor overlaps more.
__attribute__ ((always_inline)) inline void reduceFour (FloatFour angles, const trig::QuadConstants& c, trig::DoubleQuad& r, BitQuad& q) noexcept
{
    using trig::DoubleQuad;
    const DoubleQuad x = __builtin_convertvector (angles, DoubleQuad);
    const DoubleQuad shifted = x * c.twoOverPi + c.roundingShifter;
    const DoubleQuad k = shifted - c.roundingShifter;
    r = (x - k * c.halfPiHigh) - k * c.halfPiLow;
    std::memcpy (&q, &shifted, sizeof q);
}

__attribute__ ((always_inline)) inline FloatFour steadyCosOfReduced (const trig::DoubleQuad& r, const BitQuad& q, const trig::QuadConstants& c) noexcept
{
    using trig::DoubleQuad;
    const DoubleQuad z = r * r;
    const DoubleQuad z2 = z * z;
    // sinKernel and cosKernel spelt out, operation for operation (see SineLanes.h).
    const auto sine = [&]() noexcept QUARLOW_INLINE_LAMBDA
    {
        const DoubleQuad low = c.sine[0] + z * c.sine[1];
        const DoubleQuad mid = c.sine[2] + z * c.sine[3];
        const DoubleQuad high = c.sine[4] + z * c.sine[5];
        return r + r * z * (low + z2 * (mid + z2 * high));
    };
    const auto cosine = [&]() noexcept QUARLOW_INLINE_LAMBDA
    {
        const DoubleQuad low = c.cosine[0] + z * c.cosine[1];
        const DoubleQuad mid = c.cosine[2] + z * c.cosine[3];
        const DoubleQuad high = c.cosine[4] + z * c.cosine[5];
        return c.cosine[6] - c.cosine[7] * z + z2 * (low + z2 * (mid + z2 * high));
    };
    const BitQuad one = { 1u, 1u, 1u, 1u };
    const BitQuad pick = q & one;
    // The lanes' picks as sign bits, gathered into four bits.
    const BitQuad pickSigns = q << 63;
    __m128d halves[2];
    std::memcpy (halves, &pickSigns, sizeof halves);
    const int picks = _mm_movemask_pd (halves[0]) | (_mm_movemask_pd (halves[1]) << 2);
    BitQuad bits;
    if (picks == 0 || picks == 15)
    {
        // Quadrants 1 and 3 take the sine.
        const DoubleQuad v = picks != 0 ? sine() : cosine();
        std::memcpy (&bits, &v, sizeof bits);
    }
    else
    {
        const DoubleQuad s = sine(), co = cosine();
        BitQuad sineBits, cosineBits;
        std::memcpy (&sineBits, &s, sizeof sineBits);
        std::memcpy (&cosineBits, &co, sizeof cosineBits);
        const BitQuad mask = BitQuad {} - pick;
        bits = (cosineBits & ~mask) | (sineBits & mask);
    }
    // Quadrants 1 and 2 negate.
    bits ^= (((q + one) >> 1) & one) << 63;
    DoubleQuad v;
    std::memcpy (&v, &bits, sizeof v);
    return __builtin_convertvector (v, FloatFour);
}

using IntOctet = std::int32_t __attribute__ ((vector_size (32)));

// Whether every lane of a comparison holds.
__attribute__ ((always_inline)) inline bool allLanes (IntOctet mask) noexcept
{
    __m128 halves[2];
    std::memcpy (halves, &mask, sizeof halves);
    return (_mm_movemask_ps (halves[0]) & _mm_movemask_ps (halves[1])) == 15;
}

// std::sqrt in every lane (the instruction rounds as the scalar one does).
__attribute__ ((always_inline)) inline FloatOctet sqrtOctet (FloatOctet v) noexcept
{
    __m128 halves[2];
    std::memcpy (halves, &v, sizeof halves);
    halves[0] = _mm_sqrt_ps (halves[0]);
    halves[1] = _mm_sqrt_ps (halves[1]);
    std::memcpy (&v, halves, sizeof v);
    return v;
}

// A plain wave's angles (pd_wave::angleOf, from makeShape's constants at each lane's amount) at
// warped phases, each lane their operations in their order. For amounts within [0, 1] (or
// NaN), as an oscillator's are: makeShape's clamps then only ever act on the side kept here.
template <int wave>
__attribute__ ((always_inline)) inline FloatOctet plainAngles (FloatOctet amount, FloatOctet p) noexcept
{
    const FloatOctet one = octetOf (1.0f);
    if constexpr (wave == 0 || wave == 3) // saw, sinepulse: slopesInLanes and anglesInLanes
    {
        const FloatOctet least = octetOf (0.01f);
        const FloatOctet knee = 0.5f - (wave == 0 ? 0.5f : 0.49f) * amount;
        const FloatOctet m = knee < least ? least : knee;
        const FloatOctet firstSlope = (0.5f - m) / (1.0f - m);
        const FloatOctet secondSlope = (0.5f - m) / m;
        const FloatOctet bent = firstSlope * (1.0f - p);
        const FloatOctet other = secondSlope * p;
        return (wave == 0 ? pd_wave::kTwoPi : pd_wave::kFourPi) * (p + (other < bent ? other : bent));
    }
    else if constexpr (wave == 2) // pulse
    {
        const FloatOctet most = octetOf (0.99f);
        const FloatOctet t = most < amount ? most : amount;
        const FloatOctet bent = t / (1.0f - t) * (1.0f - p);
        return pd_wave::kTwoPi * (p - (p < bent ? p : bent));
    }
    else if constexpr (wave == 4) // halfsine
    {
        const FloatOctet width = clampOctet (0.5f - 0.5f * clampOctet (amount, 0.0f, 1.0f), 0.01f, 0.5f);
        const FloatOctet late = 0.5f + 0.5f * (p - 0.5f) / width;
        return p < 0.5f ? pd_wave::kTwoPi * p : pd_wave::kTwoPi * (one < late ? one : late);
    }
    else // square
    {
        static_assert (wave == 1);
        const FloatOctet s = clampOctet (sqrtOctet (sqrtOctet (clampOctet (amount, 0.0f, 1.0f))), 0.0f, 0.999f);
        const FloatOctet slope = s / (1.0f - s);
        const FloatOctet k = 2.0f * p + 1.0f;
        // fractionOf: truncation within its range, the library's floor beyond it.
        FloatOctet u = k - __builtin_convertvector (__builtin_convertvector (k, IntOctet), FloatOctet);
        if (! allLanes (k > 0.0f && k < 8388608.0f))
            for (int lane = 0; lane < 8; ++lane)
                u[lane] = pd_wave::fractionOf (k[lane]);
        const FloatOctet m = slope * (1.0f - u);
        const FloatOctet q = u - (u < m ? u : m);
        return pd_wave::kPi * (p >= 0.5f ? q + one : q);
    }
}
} // namespace

template <bool stand, int waveIndex>
__attribute__ ((always_inline)) inline void PdOscillator::renderPlainPhasesWith (const float* frequencies, const float* levels, int count,
                                                                                 float* phasesInOut) const noexcept
{
    const auto& constants = trig::quadConstantsInMemory();
    const float depth = dcwDepth, width = pulseWidth, waveGain = gain, inverse = inverseSampleRate;

    // nextPairAmount's distortion limit of each lane's increment.
    const auto limitOf = [] (FloatOctet step) noexcept QUARLOW_INLINE_LAMBDA
    {
        std::uint32_t __attribute__ ((vector_size (32))) stepBits;
        std::memcpy (&stepBits, &step, sizeof stepBits);
        stepBits &= 0x7fffffffu;
        FloatOctet magnitude;
        std::memcpy (&magnitude, &stepBits, sizeof magnitude);
        return clampOctet (1.0f - 60.0f * magnitude, 0.0f, 1.0f);
    };
    const FloatOctet ownLimit = limitOf (octetOf (frequency * inverse));

    // Each lane the per-pair path's operations on its sub-sample, in their order: first every
    // angle, in place, then every cosine. Each pass is a short chain a vector, so the processor
    // overlaps more vectors of it than of the whole.
    const int samples = 2 * count;
    for (int s = 0; s < samples; s += 8)
    {
        const bool whole = s + 8 <= samples;
        alignas (32) float tail[8] = {};
        FloatOctet level, ph;
        FloatFour pairFrequencies {};
        if (whole)
        {
            std::memcpy (&level, levels + s, sizeof level);
            std::memcpy (&ph, phasesInOut + s, sizeof ph);
            if constexpr (! stand)
                std::memcpy (&pairFrequencies, frequencies + s / 2, sizeof pairFrequencies);
        }
        else
        {
            std::memcpy (tail, levels + s, sizeof (float) * (std::size_t) (samples - s));
            std::memcpy (&level, tail, sizeof level);
            std::memcpy (tail, phasesInOut + s, sizeof (float) * (std::size_t) (samples - s));
            std::memcpy (&ph, tail, sizeof ph);
            if constexpr (! stand)
            {
                float rest[4] = {};
                std::memcpy (rest, frequencies + s / 2, sizeof (float) * (std::size_t) ((samples - s) / 2));
                std::memcpy (&pairFrequencies, rest, sizeof pairFrequencies);
            }
        }

        // nextPairAmount: the envelope against the distortion limit.
        FloatOctet limit = ownLimit;
        if constexpr (! stand)
            limit = limitOf (__builtin_shufflevector (pairFrequencies, pairFrequencies, 0, 0, 1, 1, 2, 2, 3, 3) * inverse);
        const FloatOctet envelope = clampOctet (level * depth, 0.0f, 1.0f);
        const FloatOctet amount = envelope < limit ? envelope : limit;

        if (width != 0.5f) // warpedPhase
            ph = ph < width ? 0.5f * ph / width : 0.5f + 0.5f * (ph - width) / (1.0f - width);
        const FloatOctet angle = plainAngles<waveIndex> (amount, ph);
        if (whole)
            std::memcpy (phasesInOut + s, &angle, sizeof angle);
        else
        {
            std::memcpy (tail, &angle, sizeof angle);
            std::memcpy (phasesInOut + s, tail, sizeof (float) * (std::size_t) (samples - s));
        }
    }
    // The cosines, in two passes likewise, a stretch at a time.
    constexpr int stretch = 64;
    trig::DoubleQuad reduced[stretch / 4];
    BitQuad quadrants[stretch / 4];
    for (int first = 0; first < samples; first += stretch)
    {
        const int end = std::min (first + stretch, samples);
        for (int s = first; s < end; s += 8)
        {
            alignas (32) float tail[8] = {};
            FloatOctet angle;
            if (s + 8 <= samples)
                std::memcpy (&angle, phasesInOut + s, sizeof angle);
            else
            {
                std::memcpy (tail, phasesInOut + s, sizeof (float) * (std::size_t) (samples - s));
                std::memcpy (&angle, tail, sizeof angle);
            }
            const auto at = (std::size_t) (s - first) / 4;
            reduceFour (__builtin_shufflevector (angle, angle, 0, 1, 2, 3), constants, reduced[at], quadrants[at]);
            reduceFour (__builtin_shufflevector (angle, angle, 4, 5, 6, 7), constants, reduced[at + 1], quadrants[at + 1]);
        }
        for (int s = first; s < end; s += 8)
        {
            const auto at = (std::size_t) (s - first) / 4;
            const FloatFour low = steadyCosOfReduced (reduced[at], quadrants[at], constants);
            const FloatFour high = steadyCosOfReduced (reduced[at + 1], quadrants[at + 1], constants);
            // finishPlainPair, the correction due being +0.
            const FloatOctet values = __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7) * waveGain + 0.0f;
            if (s + 8 <= samples)
                std::memcpy (phasesInOut + s, &values, sizeof values);
            else
            {
                alignas (32) float tail[8] = {};
                std::memcpy (tail, &values, sizeof values);
                std::memcpy (phasesInOut + s, tail, sizeof (float) * (std::size_t) (samples - s));
            }
        }
    }
}

QUARLOW_ENGINE_CLONES void PdOscillator::fadeRenderedSamples (float* values, int count) noexcept
{
    // The old wave keeps one amount and one set of settings all fade long: without a morph or
    // pwm's square it is one held shape at the warped phase, as evaluateMorphed gives it.
    const bool plainOld = ! (oldSettings.morph > 0.0f) && oldSettings.wave != PdWave::pwm;
    const int oldWave = static_cast<int> (oldSettings.wave);
    PdWaveShape oldShape;
    const int fading = std::min (count, crossfadeRemaining);
    int j = 0;
    // A wave of one cosine: eight samples' phases one after the other, then their angles and
    // cosines in the lanes of vectors, each lane the scalar operations to the bit (plainAngles:
    // the amount, as every one the oscillator keeps, lies within [0, 1]).
    if (plainOld)
        pd_wave::forWave (
            oldWave,
            [&] (auto w) noexcept QUARLOW_INLINE_LAMBDA
            {
                if constexpr (w() <= 4)
                {
                    const auto& constants = trig::quadConstantsInMemory();
                    const FloatOctet amount = octetOf (oldDcwAmount);
                    const float width = oldSettings.pulseWidth, oldGain = oldSettings.gain;
                    for (; j + 8 <= fading; j += 8)
                    {
                        FloatOctet ph;
                        float p = oldPhase;
                        for (int k = 0; k < 8; ++k)
                        {
                            ph[k] = p;
                            p = wrapUnitPhase (p + oldIncrement);
                        }
                        oldPhase = p;
                        if (width != 0.5f) // warpedPhase
                            ph = ph < width ? 0.5f * ph / width : 0.5f + 0.5f * (ph - width) / (1.0f - width);
                        const FloatOctet angle = plainAngles<w()> (amount, ph);
                        trig::DoubleQuad reduced[2];
                        BitQuad quadrants[2];
                        reduceFour (__builtin_shufflevector (angle, angle, 0, 1, 2, 3), constants, reduced[0], quadrants[0]);
                        reduceFour (__builtin_shufflevector (angle, angle, 4, 5, 6, 7), constants, reduced[1], quadrants[1]);
                        for (int half = 0; half < 2; ++half)
                        {
                            const FloatFour old = steadyCosOfReduced (reduced[half], quadrants[half], constants) * oldGain;
                            std::array<float, 4> olds;
                            std::memcpy (olds.data(), &old, sizeof old);
                            restart_crossfade::blendFour (values + j + 4 * half, olds, crossfadeRemaining, crossfadeLength);
                            crossfadeRemaining -= 4;
                        }
                    }
                }
                return true;
            },
            false);
    for (; j < fading; ++j)
    {
        const float old = plainOld ? pd_wave::evaluate (oldShape, oldWave, warpedPhase (oldPhase, oldSettings.pulseWidth), oldDcwAmount,
                                                        kPdResonanceRatio)
                                         * oldSettings.gain
                                   : evaluateMorphed (oldPhase, oldDcwAmount, oldSettings, false);
        blendRestartCrossfade (values[j], old);
        oldPhase = wrapUnitPhase (oldPhase + oldIncrement);
        --crossfadeRemaining;
    }
}

bool PdOscillator::takesPlainPairs() const noexcept
{
    return ! (morph > 0.0f) && crossfadeRemaining <= 0 && sameBits (pendingSyncCorrection, 0.0f) && static_cast<int> (wave) <= 4;
}

bool PdOscillator::takesPlainPairsBeforeFade() const noexcept
{
    return ! (morph > 0.0f) && sameBits (pendingSyncCorrection, 0.0f) && static_cast<int> (wave) <= 4;
}

QUARLOW_ENGINE_CLONES void PdOscillator::renderPlainPhases (const float* frequencies, const float* levels, int count, float* phasesInOut) const noexcept
{
    pd_wave::forWave (
        static_cast<int> (wave),
        [&] (auto w) noexcept QUARLOW_INLINE_LAMBDA
        {
            if constexpr (w() <= 4)
            {
                if (frequencies != nullptr)
                    renderPlainPhasesWith<false, w()> (frequencies, levels, count, phasesInOut);
                else
                    renderPlainPhasesWith<true, w()> (nullptr, levels, count, phasesInOut);
            }
            return true;
        },
        false);
}

void PdOscillator::finishPlainPairs (const float* frequencies, const float* levels, int count, float lastPhase) noexcept
{
    // The last pair's second step again through the member, for its wrap.
    phase = lastPhase;
    increment = (frequencies != nullptr ? frequencies[count - 1] : frequency) * inverseSampleRate;
    advancePhase();

    // The amounts the last pair left, and the shape it holds (a cache: any held shape gives the
    // same values).
    const float depth = dcwDepth;
    const float lastLimit = std::clamp (1.0f - 60.0f * std::abs (increment), 0.0f, 1.0f);
    const auto amountOf = [&] (float level) noexcept
    {
        const float envelope = std::clamp (level * depth, 0.0f, 1.0f);
        return envelope < lastLimit ? envelope : lastLimit;
    };
    const int waveIndex = static_cast<int> (wave);
    const float a0 = amountOf (levels[2 * count - 2]), a1 = amountOf (levels[2 * count - 1]);
    if (sameBits (a0, a1) && ! pd_wave::holds (shapeCache[0], waveIndex, a1, kPdResonanceRatio))
        pd_wave::hold (shapeCache[0], pd_wave::makeShape (waveIndex, a1, kPdResonanceRatio));
    lastDcwAmount = a1;
}

QUARLOW_ENGINE_CLONES bool PdOscillator::renderPlainPairs (const float* frequencies, const float* levels, int count, float* out) noexcept
{
    if (count < 1 || ! takesPlainPairs())
        return false;
    // A block of pairs at a time: their phases one after the other, then their samples in lanes
    // (while the next block's phases step).
    constexpr int block = 32;
    const float ownStep = frequency * inverseSampleRate;
    float p = phase, lastPhase = phase;
    for (int first = 0; first < count; first += block)
    {
        const int pairs = std::min (block, count - first);
        for (int j = first; j < first + pairs; ++j)
            stepPlainPair (p, frequencies != nullptr ? frequencies[j] * inverseSampleRate : ownStep, out + 2 * j);
        lastPhase = out[2 * (first + pairs) - 1];
        renderPlainPhases (frequencies != nullptr ? frequencies + first : nullptr, levels + 2 * first, pairs, out + 2 * first);
    }
    finishPlainPairs (frequencies, levels, count, lastPhase);
    return true;
}
} // namespace quarlow::dsp
