// The oscillators of a chunk, rendered (or queued to be skipped) ahead of its control loop, and the
// frequencies of one that does not rest but whose sources can run ahead.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
using FloatQuad = float __attribute__ ((vector_size (16)));
using BitQuad = std::uint64_t __attribute__ ((vector_size (32)));

// fastSinOfSteadyAngleWithinLimit (float) of 2 pi (as a float) times each of four phases in
// [0, 1): each lane the scalar operations in the scalar order. Four sub-samples of the sub lie
// in one quadrant nearly always: one kernel then serves all, else each lane picks by masks.
__attribute__ ((always_inline)) inline FloatQuad sineOfUnitPhases (FloatQuad phases) noexcept
{
    using trig::DoubleQuad;
    const auto& c = trig::quadConstantsInMemory();
    const DoubleQuad x = __builtin_convertvector (6.2831855f * phases, DoubleQuad);
    const DoubleQuad shifted = x * c.twoOverPi + c.roundingShifter;
    const DoubleQuad k = shifted - c.roundingShifter;
    const DoubleQuad r = (x - k * c.halfPiHigh) - k * c.halfPiLow;
    BitQuad q;
    std::memcpy (&q, &shifted, sizeof q);
    const BitQuad one = { 1u, 1u, 1u, 1u };
    const BitQuad negate = ((q >> 1) & one) << 63;

    const DoubleQuad z = r * r;
    const DoubleQuad z2 = z * z;
    // The kernels write through references: a wide vector as a value would change the calling
    // convention between the engine's two compiled forms.
    const auto sine = [&] (DoubleQuad& out) noexcept QUARLOW_INLINE_LAMBDA
    {
        const DoubleQuad low = c.sine[0] + z * c.sine[1];
        const DoubleQuad mid = c.sine[2] + z * c.sine[3];
        const DoubleQuad high = c.sine[4] + z * c.sine[5];
        out = r + r * z * (low + z2 * (mid + z2 * high));
    };
    const auto cosine = [&] (DoubleQuad& out) noexcept QUARLOW_INLINE_LAMBDA
    {
        const DoubleQuad low = c.cosine[0] + z * c.cosine[1];
        const DoubleQuad mid = c.cosine[2] + z * c.cosine[3];
        const DoubleQuad high = c.cosine[4] + z * c.cosine[5];
        out = c.cosine[6] - c.cosine[7] * z + z2 * (low + z2 * (mid + z2 * high));
    };

    BitQuad bits;
    const BitQuad apart = (q ^ BitQuad { q[0], q[0], q[0], q[0] }) & BitQuad { 3u, 3u, 3u, 3u };
    if ((apart[0] | apart[1] | apart[2] | apart[3]) == 0)
    {
        DoubleQuad v;
        if ((q[0] & 1u) != 0)
            cosine (v);
        else
            sine (v);
        std::memcpy (&bits, &v, sizeof bits);
    }
    else
    {
        DoubleQuad sv, cv;
        sine (sv);
        cosine (cv);
        BitQuad sineBits, cosineBits;
        std::memcpy (&sineBits, &sv, sizeof sineBits);
        std::memcpy (&cosineBits, &cv, sizeof cosineBits);
        const BitQuad pick = BitQuad { 0u, 0u, 0u, 0u } - (q & one);
        bits = (sineBits & ~pick) | (cosineBits & pick);
    }
    bits ^= negate; // the sign flipped, as negating does
    DoubleQuad v;
    std::memcpy (&v, &bits, sizeof v);
    return __builtin_convertvector (v, FloatQuad);
}
} // namespace


namespace
{
// The phase chains of the sources worked out ahead, each a serial sum: the sub's (withSub) and
// those of `oscs` oscillators in plain pairs, stepped side by side in one loop so that the chains
// overlap. Two phases a host sample i, at 2 i of each chain's buffer, from the chain's
// frequencies (at i) times its inverse rate, or its standing increment; each chain its own
// operations in its own order.
struct AheadChains
{
    float subPhase = 0.0f, subIncrement = 0.0f, subInverse = 0.0f;
    const float* subHz = nullptr;
    float* subOut = nullptr;
    std::array<float, 4> phases {}, steps {}, inverses {};
    std::array<const float*, 4> hz {};
    std::array<float*, 4> out {};
};

// Samples [first, end) of every chain; the states in locals while they step (a store through a
// buffer could otherwise be one into them).
template <int oscs, bool withSub, bool stand>
__attribute__ ((always_inline)) inline void stepAheadChains (AheadChains& c, int first, int end) noexcept
{
    float subPhase = c.subPhase;
    const float subIncrement = c.subIncrement, subInverse = c.subInverse;
    const float* const subHz = c.subHz;
    float* const subOut = c.subOut;
    constexpr std::size_t n = oscs > 0 ? (std::size_t) oscs : 1;
    float p[n], steps[n], inverses[n];
    const float* hz[n];
    float* out[n];
    for (int k = 0; k < oscs; ++k)
    {
        p[k] = c.phases[(std::size_t) k];
        steps[k] = c.steps[(std::size_t) k];
        inverses[k] = c.inverses[(std::size_t) k];
        hz[k] = c.hz[(std::size_t) k];
        out[k] = c.out[(std::size_t) k];
    }
    for (int i = first; i < end; ++i)
    {
        if constexpr (withSub)
        {
            // The sub's pair: standing, the increment stays sample 0's.
            const float increment = stand ? subIncrement : subHz[i] * subInverse;
            const float next = wrapUnitPhase (subPhase + increment);
            subOut[2 * i] = subPhase;
            subOut[2 * i + 1] = next;
            subPhase = wrapUnitPhase (next + increment);
        }
        for (int k = 0; k < oscs; ++k)
            PdOscillator::stepPlainPair (p[k], stand ? steps[k] : hz[k][i] * inverses[k], out[k] + 2 * i);
    }
    c.subPhase = subPhase;
    for (int k = 0; k < oscs; ++k)
        c.phases[(std::size_t) k] = p[k];
}
} // namespace

// In the resting form nothing the oscillators take moves within the loop but their frequencies,
// which renderRestingPitches has worked out by now, and their DCW levels, rendered ahead too.
// Out of sync nothing reads an oscillator's state before the chunk ends, and one in lockstep only
// where its pair leaves lockstep: an oscillator whose lockstep holds all chunk can run its pairs
// from sample 1 to the end in one go, leaving the state the loop's pairs would. A silent one
// has its pairs queued for the run that steps it on (skipLater) in one go.
//
// The sub runs ahead too (flags.subsAhead): nothing in the loop feeds back into it, its gain
// and shares rest, and its frequencies are known. The sines, times the gain, and the clean
// shares go four sub-samples at a time through one wide vector, each lane the pair's operations
// to the bit. The right sub, in lockstep, takes the left one's state when the chunk ends.
//
// The phases of the sub and of the oscillators rendered go a block at a time, all chains in
// one loop, and then their samples in lanes, while the next block's phases step.
//
// A restart's crossfade does not keep them from it (5 ms: at 48 kHz, 240 samples of the chunk a
// note starts, which would otherwise go sample by sample): the new wave runs ahead as ever, and
// the old one, which steps on by itself, is blended into its first samples afterwards (into the
// sub's before its gain), each sample as the pairs would give it.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void Voice::renderSourcesAhead (int numSamples) noexcept
{
    sourceAhead = {};
    auto& sub = subs[left];
    flags.subsAhead = numSamples > 1 && flags.subLockstep && controls.subGain != 0.0f && sub.mode == SubOscillator::sine;
    const int count = numSamples - 1;
    if (count < 1)
        return;

    AheadChains chains;
    std::array<int, 4> plain {};
    std::array<const float*, 4> plainLevels {};
    int oscs = 0;
    bool synced = false;
    for (const auto& osc : oscillators)
        synced = synced || osc.syncEnabled;
    if (! synced)
    {
        const bool heard1 = controls.osc1Gain != 0.0f, heard2 = controls.osc2Gain != 0.0f;

        // Osc 2's pair leaves lockstep at the first sample whose two frequencies differ (and its
        // right member takes the left one's state there).
        const bool osc2Holds = ! flags.osc2Lockstep || osc2PairAgreesAhead (numSamples);

        const auto ahead = [&] (int index, bool heard, const std::vector<float>& frequencies) noexcept QUARLOW_INLINE_LAMBDA
        {
            const auto at = (std::size_t) index;
            const float* levels = pairDcwLevels[index < osc2Left ? 0 : 1].data();
            auto& osc = oscillators[at];
            if (! heard)
            {
                // The pairs skipLater would queue, queued at once: their frequencies, and the depth
                // and last level (both stand all chunk).
                float* queue = skippedFrequencies[at].data() + skippedPairs[at];
                if (restingPitchesStand)
                    std::fill_n (queue, count, osc.frequency);
                else
                    std::copy_n (frequencies.data() + 1, count, queue);
                skippedPairs[at] += count;
                skippedDepths[at] = osc.dcwDepth;
                skippedDcwLevels[at] = levels[2 * numSamples - 1];
                // The values the loop takes: a silent source's zeros.
                std::fill_n (aheadSources[at].data() + 2, 2 * count, 0.0f);
                sourceAhead[at] = true;
                sourceForm = sourcesAhead;
                return;
            }
            catchUpSkipped (index);
            if (! osc.takesPlainPairsBeforeFade())
                return;
            const auto k = (std::size_t) oscs++;
            plain[k] = index;
            plainLevels[k] = levels;
            chains.phases[k] = osc.phase;
            chains.steps[k] = osc.frequency * osc.inverseSampleRate;
            chains.inverses[k] = osc.inverseSampleRate;
            chains.hz[k] = frequencies.data();
            chains.out[k] = aheadSources[at].data();
        };
        ahead (osc1Left, heard1, restingPitches[0]);
        if (! flags.osc1Lockstep)
            ahead (osc1Right, heard1, restingPitches[0]);
        if (osc2Holds)
        {
            ahead (osc2Left, heard2, restingPitches[1]);
            if (! flags.osc2Lockstep)
                ahead (osc2Right, heard2, restingPitches[2]);
        }
    }
    if (oscs == 0 && ! flags.subsAhead)
        return;

    float* const subValues = subsAheadValues.data();
    chains.subPhase = sub.phase;
    chains.subIncrement = sub.increment;
    chains.subInverse = sub.inverseSampleRate;
    chains.subHz = restingPitches[3].data();
    chains.subOut = subValues;
    const float subGain = controls.subGain;
    const float postShare = 1.0f - controls.subSend;
    float* const postLeft = postTermsLeft.data();
    float* const postRight = postTermsRight.data();
    std::array<float, 4> lastPhases {};

    const auto run = [&] (auto oscCount, auto withSub, auto stand) noexcept QUARLOW_INLINE_LAMBDA
    {
        constexpr int plainCount = decltype (oscCount)::value;
        constexpr bool standing = decltype (stand)::value;
        constexpr int block = 32;
        for (int first = 1; first < numSamples; first += block)
        {
            const int end = std::min (first + block, numSamples);
            stepAheadChains<plainCount, decltype (withSub)::value, standing> (chains, first, end);
            for (std::size_t k = 0; k < (std::size_t) plainCount; ++k)
            {
                lastPhases[k] = chains.out[k][2 * end - 1];
                oscillators[(std::size_t) plain[k]].renderPlainPhases (standing ? nullptr : chains.hz[k] + first, plainLevels[k] + 2 * first,
                                                                       end - first, chains.out[k] + 2 * first);
            }
            // The sub's sines in place, four at a time (the last four may run past the chunk: the
            // buffers have room, and nothing reads there).
            if constexpr (decltype (withSub)::value)
            {
                // After a restart the old wave fades out of the chunk's first sines, before the
                // gain, as the pair's samples take it: the block's sines first, then the fade
                // over them, then the gain.
                const auto takeGain = [&] (int j, FloatQuad sines) noexcept QUARLOW_INLINE_LAMBDA
                {
                    const FloatQuad v = sines * subGain;
                    const FloatQuad post = postShare * v;
                    std::memcpy (subValues + j, &v, sizeof v);
                    std::memcpy (postLeft + j, &post, sizeof post);
                    std::memcpy (postRight + j, &post, sizeof post);
                };
                if (sub.crossfadeRemaining > 0) [[unlikely]]
                {
                    for (int j = 2 * first; j < 2 * end; j += 4)
                    {
                        FloatQuad phases;
                        std::memcpy (&phases, subValues + j, sizeof phases);
                        const FloatQuad sines = sineOfUnitPhases (phases);
                        std::memcpy (subValues + j, &sines, sizeof sines);
                    }
                    sub.fadeRenderedSamples (subValues + 2 * first, 2 * (end - first));
                    for (int j = 2 * first; j < 2 * end; j += 4)
                    {
                        FloatQuad sines;
                        std::memcpy (&sines, subValues + j, sizeof sines);
                        takeGain (j, sines);
                    }
                }
                else
                    for (int j = 2 * first; j < 2 * end; j += 4)
                    {
                        FloatQuad phases;
                        std::memcpy (&phases, subValues + j, sizeof phases);
                        takeGain (j, sineOfUnitPhases (phases));
                    }
            }
        }
    };
    const auto withOscs = [&] (auto withSub, auto stand) noexcept QUARLOW_INLINE_LAMBDA
    {
        using I = std::integral_constant<int, 0>;
        switch (oscs)
        {
            case 0: run (I {}, withSub, stand); break;
            case 1: run (std::integral_constant<int, 1> {}, withSub, stand); break;
            case 2: run (std::integral_constant<int, 2> {}, withSub, stand); break;
            case 3: run (std::integral_constant<int, 3> {}, withSub, stand); break;
            default: run (std::integral_constant<int, 4> {}, withSub, stand); break;
        }
    };
    const auto withStand = [&] (auto withSub) noexcept QUARLOW_INLINE_LAMBDA
    {
        if (restingPitchesStand)
            withOscs (withSub, std::true_type {});
        else
            withOscs (withSub, std::false_type {});
    };
    if (flags.subsAhead)
        withStand (std::true_type {});
    else
        withStand (std::false_type {});

    for (std::size_t k = 0; k < (std::size_t) oscs; ++k)
    {
        const int index = plain[k];
        auto& osc = oscillators[(std::size_t) index];
        osc.finishPlainPairs (restingPitchesStand ? nullptr : chains.hz[k] + 1, plainLevels[k] + 2, count, lastPhases[k]);
        if (osc.crossfadeRemaining > 0)
            osc.fadeRenderedSamples (aheadSources[(std::size_t) index].data() + 2, 2 * count);
        sourceAhead[(std::size_t) index] = true;
        sourceForm = sourcesAhead;
    }
    if (flags.subsAhead)
    {
        sub.phase = chains.subPhase;
        if (! restingPitchesStand)
            for (auto& each : subs)
                each.setFrequency (restingPitches[3][(std::size_t) (numSamples - 1)]);
    }
}

namespace
{
// Samples [1, end) of the oscillators' and the sub's frequencies and the beat phase's steps
// with a beat per sample: each lane the control loop's operations (refreshBeatControls,
// setOscillatorPitches) in its order.
template <bool inHertz>
__attribute__ ((always_inline)) inline void movingBeatLanes (int end, const float* __restrict pitches, const float* __restrict beats,
                                                             float* __restrict osc1, float* __restrict osc2a, float* __restrict osc2b,
                                                             float* __restrict sub, float* __restrict steps, float subRatio, float rate,
                                                             float bend, float ratioA, float ratioB, float detuneHz, float spreadFactor,
                                                             float r1, float r2) noexcept
{
    for (int i = 1; i < end; ++i)
    {
        const float beat = beats[i];
        const float f0 = pitches[i] * bend;
        float a, b;
        if constexpr (inHertz)
        {
            a = f0 + detuneHz + beat;
            b = f0 + spreadFactor * (detuneHz + beat);
        }
        else
        {
            a = f0 * ratioA + beat;
            b = f0 * ratioB + spreadFactor * beat;
        }
        osc1[i] = f0 * r1;
        osc2a[i] = a * r2;
        osc2b[i] = b * r2;
        sub[i] = subRatio * f0;
        steps[i] = std::abs (a - b) / rate;
    }
}
} // namespace

// Outside the resting form the oscillators' depths, widths, morph and gains stand while the
// shape and level groups rest, and their frequencies move only with the glide and the beat
// (the pitch and drift groups resting, and no drift). A beat moved by one adding route from a
// source known ahead (the smooth random walk, stepped here on a copy, or an envelope) takes
// that route's sums per sample; the loop itself still works everything out as it does.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) bool Voice::movingPitchesAhead (int numSamples) noexcept
{
    using S = VoiceSmoothers;
    const auto& moving = flags.groupMoving;
    if (numSamples < 2 || ! flags.controlReuse || moving[controlPitch] || moving[controlDrift] || moving[controlShape]
        || moving[controlLevels] || held.driftAmount > 0.0f)
        return false;
    const bool beatMoves = moving[controlBeat];
    // Standing, every sample takes sample 1's (worked out for the beat phase's step).
    const bool stand = ! beatMoves && glideMovingSamples <= 1;
    const int end = stand ? 2 : numSamples;

    float* const beats = restingPitches[4].data();
    if (beatMoves)
    {
        const auto& beatSmoother = smoothers[S::reeseBeat];
        const int source = matrix.aheadSourceOf (destReeseBeat);
        if (beatSmoother.isSmoothing() || source < 0)
            return false;
        float* const values = restingPitches[5].data();
        const float* from = values;
        if (source == sourceSmoothRandom)
        {
            auto walk = smoothRandom;
            for (int i = 1; i < numSamples; ++i)
                values[i] = walk.step();
        }
        else if (source == sourceAmpEnv)
            for (int i = 1; i < numSamples; ++i)
                values[i] = curvedAmp (i);
        else if (source == sourceFilterEnv)
            from = filterEnvelopeValues.data();
        else if (source == sourceDcwEnvOsc1)
            from = dcwEnvelopeValuesA.data();
        else if (source == sourceDcwEnvOsc2)
            from = dcwEnvelopeValuesB.data();
        else
            return false;
        matrix.movingSumsOf (destReeseBeat, from + 1, numSamples - 1, beats + 1);
        // refreshBeatControls: no abs route on the beat (the route only adds), its smoother at rest.
        const float base = beatSmoother.getTargetValue();
        for (int i = 1; i < numSamples; ++i)
            beats[i] = std::clamp (base + beats[i], 0.0f, 40.0f);
    }
    else
        std::fill (beats + 1, beats + end, held.beat);

    const float* const pitches = glidePitches.data();
    float* const osc1 = restingPitches[0].data();
    float* const osc2a = restingPitches[1].data();
    float* const osc2b = restingPitches[2].data();
    float* const sub = restingPitches[3].data();
    float* const steps = restingPitches[5].data(); // the source's values are taken by now
    const auto rate = static_cast<float> (baseRate);
    if (detuneInHertz)
        movingBeatLanes<true> (end, pitches, beats, osc1, osc2a, osc2b, sub, steps, caches.subRatio, rate, held.bendRatio, held.ratioA,
                               held.ratioB, held.detuneHz, held.spreadFactor, held.r1, held.r2);
    else
        movingBeatLanes<false> (end, pitches, beats, osc1, osc2a, osc2b, sub, steps, caches.subRatio, rate, held.bendRatio, held.ratioA,
                                held.ratioB, held.detuneHz, held.spreadFactor, held.r1, held.r2);
    restingPitchesStand = stand;
    return true;
}
} // namespace quarlow::dsp
