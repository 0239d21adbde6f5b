// The oscillators of a chunk, rendered (or queued to be skipped) ahead of its control loop, and the
// frequencies of one that does not rest but whose sources can run ahead.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
// In the resting form nothing the oscillators take moves within the loop but their frequencies,
// which renderRestingPitches has worked out by now, and their DCW levels, rendered ahead too.
// Out of sync nothing reads an oscillator's state before the chunk ends, and one in lockstep only
// where its pair leaves lockstep: an oscillator whose lockstep holds all chunk can run its pairs
// from sample 1 to the end in one go, leaving the state the loop's pairs would. A silent one
// has its pairs queued for the run that steps it on (skipLater) in one go.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void Voice::renderSourcesAhead (int numSamples) noexcept
{
    sourceAhead = {};
    const int count = numSamples - 1;
    if (count < 1)
        return;
    for (const auto& osc : oscillators)
        if (osc.syncEnabled)
            return;
    const bool heard1 = controls.osc1Gain != 0.0f, heard2 = controls.osc2Gain != 0.0f;

    // Osc 2's pair leaves lockstep at the first sample whose two frequencies differ (and its
    // right member takes the left one's state there).
    const bool osc2Holds = ! flags.osc2Lockstep || osc2PairAgreesAhead (numSamples);

    const auto ahead = [&] (int index, bool heard, const std::vector<float>& frequencies) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto at = (std::size_t) index;
        const float* levels = pairDcwLevels[index < osc2Left ? 0 : 1].data() + 2;
        if (! heard)
        {
            // The pairs skipLater would queue, queued at once: their frequencies, and the depth
            // and last level (both stand all chunk).
            auto& osc = oscillators[at];
            float* queue = skippedFrequencies[at].data() + skippedPairs[at];
            if (restingPitchesStand)
                std::fill_n (queue, count, osc.frequency);
            else
                std::copy_n (frequencies.data() + 1, count, queue);
            skippedPairs[at] += count;
            skippedDepths[at] = osc.dcwDepth;
            skippedDcwLevels[at] = levels[2 * count - 1];
            // The values the loop takes: a silent source's zeros.
            std::fill_n (aheadSources[at].data() + 2, 2 * count, 0.0f);
            sourceAhead[at] = true;
            sourceForm = sourcesAhead;
            return;
        }
        catchUpSkipped (index);
        sourceAhead[at] = oscillators[at].renderPlainPairs (restingPitchesStand ? nullptr : frequencies.data() + 1, levels, count,
                                                            aheadSources[at].data() + 2);
        if (sourceAhead[at])
            sourceForm = sourcesAhead;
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
