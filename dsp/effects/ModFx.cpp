#include "ModFx.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/DspMath.h"
#include "dsp/maths/ExpLogMath.h"
#include "dsp/maths/FlushTinyLanes.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TanhTableLanes.h"
#include "dsp/maths/TanLanes.h"
#include "dsp/maths/TrigMath.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
// Far below audibility and far above the subnormal range: anything smaller is set to 0 so that
// a ringing tail never runs on subnormal numbers.
constexpr float tiny = 1.0e-20f;

inline float flushTiny (float v) noexcept { return dsp::flushTiny (v, tiny); }

constexpr float phaserStageRatios[4] = { 0.5f, 0.85f, 1.2f, 1.6f };

// Stores value when it moved by at least 1e-6 after clamping; ignores non-finite values.
inline void storeClamped (float& stored, float value, float low, float high) noexcept
{
    if (! std::isfinite (value))
        return;
    const float clamped = std::clamp (value, low, high);
    if (std::abs (clamped - stored) >= 1.0e-6f)
        stored = clamped;
}
} // namespace

void ModFx::prepare (double newSampleRate)
{
    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 44100.0;
    delayLine.sampleRate = sampleRate;

    const auto needed = static_cast<std::size_t> (std::ceil (sampleRate * 0.040000003)) + 4;
    std::size_t size = 1;
    while (size < needed)
        size <<= 1;
    delayLine.samples.assign (size, 0.0f);
    delayLine.mask = static_cast<std::int32_t> (size - 1);
    delayLine.writeIndex = 0;

    phaserRadiansPerHertz = 0.5 * twoPi / sampleRate;
    phaserTopFrequency = 0.45 * sampleRate;
    updateLfoIncrement();

    toneCoefficient = static_cast<float> (1.0 - std::exp (-25132.742 / sampleRate)); // one pole at 4 kHz
    // The voice stops rendering once the tail falls below its floor: a fall per sample fixed at any
    // rate ended it before the line's echo came at high rates, and the echo then played at the
    // next note's start.
    tailDecay = static_cast<float> (std::pow (0.995, 48000.0 / sampleRate));
    reset();
}

void ModFx::reset() noexcept
{
    std::fill (delayLine.samples.begin(), delayLine.samples.end(), 0.0f);
    delayLine.writeIndex = 0;
    phaserX1.fill (0.0f);
    phaserY1.fill (0.0f);
    phaserCountdown = 0;
    phaserPrimed = false;
    lfoPhase = 0.0;
    phaserFeedbackState = 0.0f;
    toneState = 0.0f;
    tailLevel = 0.0f;
}

void ModFx::setEnabled (bool shouldBeOn) noexcept
{
    if (shouldBeOn == enabled)
        return;
    enabled = shouldBeOn;
    if (! enabled)
        reset();
}

void ModFx::setMode (int newMode) noexcept
{
    if (newMode == mode)
        return;
    mode = newMode;
    // The coefficients left from an earlier phaser run belong to another LFO position.
    phaserCountdown = 0;
    phaserPrimed = false;
}

void ModFx::setRate (float hz) noexcept
{
    storeClamped (rate, hz, 0.05f, 8.0f);
    updateLfoIncrement();
}

void ModFx::updateLfoIncrement() noexcept { lfoIncrement = twoPi * rate / sampleRate; }
void ModFx::setDepth (float newDepth) noexcept { storeClamped (depth, newDepth, 0.0f, 1.0f); }
void ModFx::setFeedback (float newFeedback) noexcept { storeClamped (feedback, newFeedback, 0.0f, 0.95f); }
void ModFx::setMix (float newMix) noexcept { storeClamped (mix, newMix, 0.0f, 1.0f); }

void ModFx::setPhaseOffset (float radians) noexcept
{
    if (std::isfinite (radians) && std::abs (radians - lfoPhaseOffset) >= 1.0e-6f)
        lfoPhaseOffset = radians;
}

float ModFx::readDelay (float delaySamples) const noexcept { return interpolateDelay (delaySamples); }

namespace
{
// A non-empty line's content d samples before writeIndex, linearly interpolated, for d within
// [0, size - 1]. Shared by the per-sample and the block paths, which hold the line's position
// in different places.
[[gnu::always_inline]] inline float interpolateLine (const float* line, std::int32_t mask, std::int32_t writeIndex, double d) noexcept
{
    const double p = static_cast<double> (writeIndex) - d;
    // floor (p) without the library's general sequence: |p| is below the line's size, so the
    // truncation toward zero is exact and only a negative fraction steps one lower.
    const auto truncated = static_cast<double> (static_cast<std::int32_t> (p));
    const double floorP = truncated > p ? truncated - 1.0 : truncated;
    const auto i = static_cast<std::int32_t> (floorP);
    const std::int32_t k = i & mask; // the size is a power of two: i modulo size, for any sign
    const float a = line[(std::size_t) k];
    const float b = line[(std::size_t) ((k + 1) & mask)];
    return a + (b - a) * static_cast<float> (p - floorP);
}
} // namespace

inline float ModFx::interpolateDelay (float delaySamples) const noexcept
{
    const auto& line = delayLine.samples;
    const auto size = static_cast<std::int32_t> (line.size());
    if (size == 0)
        return 0.0f;
    const double d = std::clamp (static_cast<double> (delaySamples), 0.0, static_cast<double> (size - 1));
    return interpolateLine (line.data(), delayLine.mask, delayLine.writeIndex, d);
}

void ModFx::writeDelay (float value) noexcept
{
    if (delayLine.samples.empty())
        return;
    delayLine.samples[(std::size_t) delayLine.writeIndex] = flushTiny (value);
    delayLine.writeIndex = (delayLine.writeIndex + 1) & delayLine.mask;
}

QUARLOW_ENGINE_CLONES ModFx::PhaserQuad ModFx::phaserCoefficientsAt (double lfo) const noexcept
{
    const double centre = fastExp (1.2450001 * depth * lfo + 6.7650003); // about 867 Hz

    // (1 - tan w) / (1 + tan w), the allpass coefficient for the prewarped w, is tan(pi/4 - w):
    // one tangent with a single division. With w in (0, 0.45 pi] the angle lies within
    // +-pi/4, where the tangent needs no reduction. Two stages' tangents at a time.
    const auto angleOf = [this, centre] (std::size_t k) noexcept
    {
        const double f = std::min (std::max (phaserStageRatios[k] * centre, 20.0), phaserTopFrequency);
        return trig::quarterPi - f * phaserRadiansPerHertz;
    };
    const DoubleLanes low = tanWithinQuarterPiLanes (DoubleLanes { angleOf (0), angleOf (1) });
    const DoubleLanes high = tanWithinQuarterPiLanes (DoubleLanes { angleOf (2), angleOf (3) });
    return { static_cast<float> (low[0]), static_cast<float> (low[1]), static_cast<float> (high[0]),
             static_cast<float> (high[1]) };
}

QUARLOW_ENGINE_CLONES void ModFx::startPhaserSegment (double lfoPhaseNow) noexcept
{
    // Each segment starts on exact values, so the steps' rounding never accumulates.
    phaserCoefficients = phaserPrimed ? phaserTargets : phaserCoefficientsAt (fastSin (lfoPhaseNow));
    phaserPrimed = true;
    phaserTargets = phaserCoefficientsAt (fastSin (lfoPhaseNow + phaserSegmentLength * lfoIncrement));
    constexpr float perSample = 1.0f / static_cast<float> (phaserSegmentLength);
    for (std::size_t k = 0; k < 4; ++k)
        phaserSteps[k] = (phaserTargets[k] - phaserCoefficients[k]) * perSample;
    phaserCountdown = phaserSegmentLength;
}

// The phaser's step for one sample, on scalars rather than arrays, which the compiler would
// otherwise shuffle through memory every sample in a block; the state goes back into the unit
// at `storeTo`.
struct ModFx::PhaserRun
{
    explicit PhaserRun (const ModFx& fx) noexcept
        : b0 (fx.phaserCoefficients[0]), b1 (fx.phaserCoefficients[1]), b2 (fx.phaserCoefficients[2]), b3 (fx.phaserCoefficients[3]),
          step0 (fx.phaserSteps[0]), step1 (fx.phaserSteps[1]), step2 (fx.phaserSteps[2]), step3 (fx.phaserSteps[3]),
          x10 (fx.phaserX1[0]), x11 (fx.phaserX1[1]), x12 (fx.phaserX1[2]), x13 (fx.phaserX1[3]),
          y10 (fx.phaserY1[0]), y11 (fx.phaserY1[1]), y12 (fx.phaserY1[2]), y13 (fx.phaserY1[3]),
          feedbackState (fx.phaserFeedbackState), countdown (fx.phaserCountdown), feedbackAmount (fx.feedback)
    {
    }

    [[gnu::always_inline]] float next (ModFx& fx, float x, double phaseNow) noexcept
    {
        if (countdown == 0) // once a segment: through the members, then back into the locals
        {
            fx.startPhaserSegment (phaseNow);
            b0 = fx.phaserCoefficients[0], b1 = fx.phaserCoefficients[1], b2 = fx.phaserCoefficients[2], b3 = fx.phaserCoefficients[3];
            step0 = fx.phaserSteps[0], step1 = fx.phaserSteps[1], step2 = fx.phaserSteps[2], step3 = fx.phaserSteps[3];
            countdown = phaserSegmentLength;
        }
        --countdown;

        // y = x1 - b (u - y1): the parts that need only last sample's state are taken for all
        // four stages first, so that the chain from stage to stage is a multiply and a subtraction.
        const float held0 = x10 + b0 * y10;
        const float held1 = x11 + b1 * y11;
        const float held2 = x12 + b2 * y12;
        const float held3 = x13 + b3 * y13;

        const float u0 = x + feedbackAmount * feedbackState;
        const float s0 = flushTiny (held0 - b0 * u0);
        const float s1 = flushTiny (held1 - b1 * s0);
        const float s2 = flushTiny (held2 - b2 * s1);
        const float s3 = flushTiny (held3 - b3 * s2);
        x10 = u0, x11 = s0, x12 = s1, x13 = s2;
        y10 = s0, y11 = s1, y12 = s2, y13 = s3;

        b0 += step0;
        b1 += step1;
        b2 += step2;
        b3 += step3;

        feedbackState = s3;
        return s3 + x;
    }

    void storeTo (ModFx& fx) const noexcept
    {
        fx.phaserCoefficients = { b0, b1, b2, b3 };
        fx.phaserX1 = { x10, x11, x12, x13 };
        fx.phaserY1 = { y10, y11, y12, y13 };
        fx.phaserFeedbackState = feedbackState;
        fx.phaserCountdown = countdown;
    }

    float b0, b1, b2, b3, step0, step1, step2, step3;
    float x10, x11, x12, x13, y10, y11, y12, y13;
    float feedbackState;
    int countdown;
    const float feedbackAmount;
};

float ModFx::processPhaser (float x, double lfoPhaseNow) noexcept
{
    PhaserRun run (*this);
    const float wet = run.next (*this, x, lfoPhaseNow);
    run.storeTo (*this);
    return wet;
}

float ModFx::processRunning (float x) noexcept
{
    if (! enabled)
    {
        tailLevel = flushTiny (tailDecay * tailLevel);
        return x;
    }

    // At mix 0 the effect still runs, unheard: its line and phaser keep following the input,
    // so that raising the mix again does not replay audio from before the pause.
    const bool audible = mix > 0.0f;
    tailLevel = flushTiny (tailDecay * tailLevel);
    if (audible)
        tailLevel = std::max (tailLevel, std::abs (x));

    const double phaseNow = lfoPhase + lfoPhaseOffset;
    lfoPhase += lfoIncrement;
    if (lfoPhase >= twoPi)
        lfoPhase -= twoPi;

    const auto msToSamples = static_cast<float> (0.001 * sampleRate);
    float wet = 0.0f;
    switch (mode)
    {
        case chorus:
        {
            // A slow LFO: its angle changes quadrant seldom, so the sine may branch on it.
            const auto lfo = static_cast<float> (fastSinOfSteadyAngle (phaseNow));
            const float r = interpolateDelay ((8.0f * depth * lfo + 18.0f) * msToSamples); // 18 ms +- 8 ms
            writeDelay (x);
            toneState = flushTiny (toneState + (r - toneState) * toneCoefficient);
            wet = 0.85f * tanhByTable (1.2f * toneState);
            break;
        }
        case flanger:
        {
            const auto lfo = static_cast<float> (fastSinOfSteadyAngle (phaseNow));
            wet = interpolateDelay ((3.5f * depth * lfo + 4.0f) * msToSamples); // 4 ms +- 3.5 ms
            // tanh bounds what goes round the loop, so feedback up to 0.95 cannot build up.
            writeDelay (tanhByTable (wet * feedback) + x);
            break;
        }
        case phaser:
            wet = processPhaser (x, phaseNow);
            break;
        default:
            break;
    }

    if (! audible)
        return x;

    const float y = x + (wet - x) * mix;
    tailLevel = std::max (tailLevel, std::abs (y));
    return y;
}

// processRunning's steps that every mode shares, for a switched-on unit, sample by sample: the
// tail, the LFO and the mix, with their state in locals until `storeTo`.
struct ModFx::BlockFrame
{
    explicit BlockFrame (const ModFx& fx) noexcept
        : increment (fx.lfoIncrement), offset (fx.lfoPhaseOffset), wetMix (fx.mix), tail (fx.tailLevel), decay (fx.tailDecay),
          phase (fx.lfoPhase)
    {
    }

    // Before the mode's step: this sample's LFO angle, offset included.
    template <bool audible>
    [[gnu::always_inline]] double begin (float x) noexcept
    {
        tail = flushTiny (decay * tail);
        if constexpr (audible)
            tail = std::max (tail, std::abs (x));
        const double phaseNow = phase + offset;
        phase += increment;
        if (phase >= twoPi)
            phase -= twoPi;
        return phaseNow;
    }

    // After it: the sample as it leaves the unit.
    template <bool audible>
    [[gnu::always_inline]] float end (float x, float wet) noexcept
    {
        if constexpr (! audible)
            return x;
        const float y = x + (wet - x) * wetMix;
        tail = std::max (tail, std::abs (y));
        return y;
    }

    void storeTo (ModFx& fx) const noexcept
    {
        fx.tailLevel = tail;
        fx.lfoPhase = phase;
    }

    const double increment, offset;
    const float wetMix;
    float tail;
    const float decay;
    double phase;
};

// The frame's steps around wetAt (x, lfoPhaseNow), the mode's own step, over a block.
template <typename Wet>
[[gnu::always_inline]] inline void ModFx::runBlock (float* samples, int n, Wet&& wetAt) noexcept
{
    BlockFrame frame (*this);
    const auto run = [&] (auto audible) noexcept QUARLOW_INLINE_LAMBDA
    {
        constexpr bool heard = decltype (audible)::value;
        for (int i = 0; i < n; ++i)
        {
            const float x = samples[i];
            const float wet = wetAt (x, frame.begin<heard> (x));
            if constexpr (heard)
                samples[i] = frame.end<heard> (x, wet);
        }
    };
    if (frame.wetMix > 0.0f)
        run (std::true_type {});
    else
        run (std::false_type {}); // unheard: the input stays as it is
    frame.storeTo (*this);
}

QUARLOW_ENGINE_CLONES void ModFx::runPhaserBlock (float* samples, int n) noexcept
{
    PhaserRun phaserRun (*this);
    runBlock (samples, n, [&] (float x, double phaseNow) noexcept QUARLOW_INLINE_LAMBDA { return phaserRun.next (*this, x, phaseNow); });
    phaserRun.storeTo (*this);
}

void ModFx::processBlockPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept
{
    const auto heardPhaser = [] (const ModFx& fx) noexcept { return fx.enabled && fx.mode == phaser && fx.mix > 0.0f; };
    if (heardPhaser (firstUnit) && heardPhaser (secondUnit))
    {
        runPhaserPair (firstUnit, secondUnit, first, second, n);
        return;
    }
    // As the block form's chorus takes it: a line, and an offset within the sine's limit.
    const auto heardChorus = [] (const ModFx& fx) noexcept
    {
        return fx.enabled && fx.mode == chorus && fx.mix > 0.0f && ! fx.delayLine.samples.empty() && std::abs (fx.lfoPhaseOffset) < 1000.0f;
    };
    if (heardChorus (firstUnit) && heardChorus (secondUnit))
    {
        runChorusPair (firstUnit, secondUnit, first, second, n);
        return;
    }
    firstUnit.processBlock (first, n);
    secondUnit.processBlock (second, n);
}

// Two units' frames in one loop around wetsAt (x, y, firstPhaseNow, secondPhaseNow), which gives
// both units' wet samples: each unit's serial chains overlap the other's.
template <typename WetPair>
[[gnu::always_inline]] inline void ModFx::runBlockPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n,
                                                        WetPair&& wetsAt) noexcept
{
    BlockFrame firstFrame (firstUnit), secondFrame (secondUnit);
    for (int i = 0; i < n; ++i)
    {
        const float x = first[i], y = second[i];
        const double firstPhase = firstFrame.begin<true> (x);
        const double secondPhase = secondFrame.begin<true> (y);
        const auto wets = wetsAt (x, y, firstPhase, secondPhase);
        first[i] = firstFrame.end<true> (x, wets[0]);
        second[i] = secondFrame.end<true> (y, wets[1]);
    }
    firstFrame.storeTo (firstUnit);
    secondFrame.storeTo (secondUnit);
}

QUARLOW_ENGINE_CLONES void ModFx::runPhaserPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept
{
    PhaserRun firstRun (firstUnit), secondRun (secondUnit);
    runBlockPair (firstUnit, secondUnit, first, second, n,
                  [&] (float x, float y, double firstPhase, double secondPhase) noexcept QUARLOW_INLINE_LAMBDA
                  {
                      const float firstWet = firstRun.next (firstUnit, x, firstPhase);
                      return std::array<float, 2> { firstWet, secondRun.next (secondUnit, y, secondPhase) };
                  });
    firstRun.storeTo (firstUnit);
    secondRun.storeTo (secondUnit);
}

// The chorus's step up to its tone filter, with the line's position and the filter's state in
// locals until `storeTo`; the saturation after it is left to the caller.
struct ModFx::ChorusRun
{
    explicit ChorusRun (ModFx& fx) noexcept
        : line (fx.delayLine.samples.data()), mask (fx.delayLine.mask), writeIndex (fx.delayLine.writeIndex),
          msToSamples (static_cast<float> (0.001 * fx.sampleRate)), sweep (8.0f * fx.depth), toneK (fx.toneCoefficient), tone (fx.toneState)
    {
    }

    // This sample's tone state; x goes into the line.
    [[gnu::always_inline]] float next (float x, double phaseNow) noexcept
    {
        const auto lfo = static_cast<float> (fastSinOfSteadyAngleWithinLimit (phaseNow));
        const float r = interpolateLine (line, mask, writeIndex, static_cast<double> ((sweep * lfo + 18.0f) * msToSamples));
        line[(std::size_t) writeIndex] = flushTiny (x);
        writeIndex = (writeIndex + 1) & mask;
        tone = flushTiny (tone + (r - tone) * toneK);
        return tone;
    }

    void storeTo (ModFx& fx) const noexcept
    {
        fx.delayLine.writeIndex = writeIndex;
        fx.toneState = tone;
    }

    float* const line;
    const std::int32_t mask;
    std::int32_t writeIndex;
    const float msToSamples, sweep, toneK;
    float tone;
};

// Two heard choruses in one loop: each one's tone filter and tail are serial chains that
// alone leave the processor waiting, and the two saturations share one vector.
QUARLOW_ENGINE_CLONES void ModFx::runChorusPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept
{
    ChorusRun firstRun (firstUnit), secondRun (secondUnit);
    runBlockPair (firstUnit, secondUnit, first, second, n,
                  [&] (float x, float y, double firstPhase, double secondPhase) noexcept QUARLOW_INLINE_LAMBDA
                  {
                      const float firstTone = firstRun.next (x, firstPhase);
                      const float secondTone = secondRun.next (y, secondPhase);
                      const auto saturated = tanhByTablePair (1.2f * firstTone, 1.2f * secondTone);
                      return std::array<float, 2> { 0.85f * saturated[0], 0.85f * saturated[1] };
                  });
    firstRun.storeTo (firstUnit);
    secondRun.storeTo (secondUnit);
}

QUARLOW_ENGINE_CLONES void ModFx::processBlockRunning (float* samples, int n) noexcept
{
    if (! enabled)
    {
        // Only the tail decays; once at zero it stays there.
        float tail = tailLevel;
        for (int i = 0; i < n && tail != 0.0f; ++i)
            tail = flushTiny (tailDecay * tail);
        tailLevel = tail;
        return;
    }

    if (mode == phaser)
    {
        runPhaserBlock (samples, n);
        return;
    }

    const bool delayMode = mode == chorus || mode == flanger;
    if (! delayMode || delayLine.samples.empty()) // no line before prepare, or no such mode: sample by sample
    {
        for (int i = 0; i < n; ++i)
            samples[i] = processRunning (samples[i]);
        return;
    }

    float* const line = delayLine.samples.data();
    const std::int32_t mask = delayLine.mask;
    std::int32_t writeIndex = delayLine.writeIndex;
    const auto msToSamples = static_cast<float> (0.001 * sampleRate);
    const auto write = [line, mask, &writeIndex] (float value) noexcept QUARLOW_INLINE_LAMBDA
    {
        line[(std::size_t) writeIndex] = flushTiny (value);
        writeIndex = (writeIndex + 1) & mask;
    };

    // The delays lie within 10 to 26 ms (chorus) and 0.5 to 7.5 ms (flanger), the depth being
    // within [0, 1]: inside the line's 40 ms, so readDelay's clamp would never act here.
    // Inline, as every lambda here: out of line, the mode's loop ran in the plain form.
    const auto runDelayMode = [&] (auto sine) noexcept QUARLOW_INLINE_LAMBDA
    {
        if (mode == chorus)
        {
            const float sweep = 8.0f * depth;
            const float toneK = toneCoefficient;
            float tone = toneState;
            runBlock (samples, n, [&] (float x, double phaseNow) noexcept QUARLOW_INLINE_LAMBDA
            {
                const auto lfo = static_cast<float> (sine (phaseNow));
                const float r = interpolateLine (line, mask, writeIndex, static_cast<double> ((sweep * lfo + 18.0f) * msToSamples));
                write (x);
                tone = flushTiny (tone + (r - tone) * toneK);
                return 0.85f * tanhByTable (1.2f * tone);
            });
            toneState = tone;
        }
        else
        {
            const float sweep = 3.5f * depth;
            const float feedbackAmount = feedback;
            runBlock (samples, n, [&] (float x, double phaseNow) noexcept QUARLOW_INLINE_LAMBDA
            {
                const auto lfo = static_cast<float> (sine (phaseNow));
                const float wet = interpolateLine (line, mask, writeIndex, static_cast<double> ((sweep * lfo + 4.0f) * msToSamples));
                write (tanhByTable (wet * feedbackAmount) + x);
                return wet;
            });
        }
    };
    // The LFO's angle is its phase, within [0, 2 pi), plus the offset: with an offset like the
    // voice's it stays far below the sine's reduction limit, so the range check can go.
    if (std::abs (lfoPhaseOffset) < 1000.0f)
        runDelayMode ([] (double angle) noexcept QUARLOW_INLINE_LAMBDA { return fastSinOfSteadyAngleWithinLimit (angle); });
    else
        runDelayMode ([] (double angle) noexcept QUARLOW_INLINE_LAMBDA { return fastSinOfSteadyAngle (angle); });
    delayLine.writeIndex = writeIndex;
}
} // namespace quarlow::dsp
