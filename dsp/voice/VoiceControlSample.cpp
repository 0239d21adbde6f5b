// The control work done once per host-rate sample: envelopes, LFO, matrix, and the settings
// the oscillated path takes, then the two oversampled sub-samples.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "dsp/maths/Exp2Float.h"
#include "dsp/maths/SameBits.h"
#include "VoiceControlMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
using P = VoiceParam;
using S = VoiceSmoothers;
using namespace voice_control_math;
} // namespace

void Voice::beginControlChunk (int numSamples) noexcept
{
    renderedSubSamples = 0;
    numEffectChanges = 0;
    multibandDoneSubSamples = 0;
    ampCurve = static_cast<int> (parameters.get (P::ampEnvCurve) + 0.5f);
    reeseLock = parameters.on (P::reeseLock);

    const int subOctave = parameters.choice (P::subOctave);
    const float subSemitone = parameters.get (P::subSemitone), subFine = parameters.get (P::subFine);
    if (subOctave != caches.subRatioOctave || subSemitone != caches.subRatioSemitone || subFine != caches.subRatioFine)
    {
        caches.subRatioOctave = subOctave;
        caches.subRatioSemitone = subSemitone;
        caches.subRatioFine = subFine;
        caches.subRatio = SubOscillator::pitchRatio (subOctave, subSemitone, subFine);
    }

    // Targets are only set between chunks: a smoother at rest now rests all chunk long.
    std::uint64_t movingSmoothers = 0;
    for (int id = 0; id < S::numLinear; ++id)
        if (smoothers[static_cast<S::Linear> (id)].isSmoothing())
            movingSmoothers |= std::uint64_t { 1 } << id;
    for (int id = 0; id < S::numRatio; ++id)
        if (smoothers[static_cast<S::Ratio> (id)].isSmoothing())
            movingSmoothers |= std::uint64_t { 1 } << (S::numLinear + id);

    const std::uint64_t movingDestinations = chunkMovingDestinations;
    for (int g = 0; g < numVoiceControlGroups; ++g)
    {
        const auto& inputs = voiceControlGroupInputs[(std::size_t) g];
        flags.groupMoving[(std::size_t) g] = ! flags.controlReuse || (inputs.smoothers & movingSmoothers) != 0
                                       || (inputs.destinations & movingDestinations) != 0;
    }
    // The cutoff route alone moving the filter group (an LFO or envelope on the cutoff): only
    // the cutoff's modulation is worked out again.
    const auto& filterInputs = voiceControlGroupInputs[controlFilter];
    flags.cutoffRouteOnly = flags.controlReuse && (filterInputs.smoothers & movingSmoothers) == 0
                      && (filterInputs.destinations & movingDestinations) == (std::uint64_t { 1 } << destCutoff);
    const auto& noiseInputs = voiceControlGroupInputs[controlNoise];
    flags.noiseGroupResting = (noiseInputs.smoothers & movingSmoothers) == 0 && (noiseInputs.destinations & movingDestinations) == 0;
    flags.matrixMoving = ! flags.controlReuse || movingDestinations != 0;
    flags.lfoOffsetRoutesHeld = flags.controlReuse && (movingDestinations & ((std::uint64_t { 1 } << destLfo1Rate) | (std::uint64_t { 1 } << destLfo1Depth))) == 0;

    // The note's sources hold still over the chunk.
    sourceValues[sourceOff] = 0.0f;
    sourceValues[sourceVelocity] = velocity;
    sourceValues[sourceKey] = key;
    sourceValues[sourceNoteRandom] = noteRandom;
    flags.lfoHeard = ! flags.controlReuse || matrix.listensTo (sourceLfo1);
    const auto lfoRateInputs = (std::uint64_t { 1 } << S::lfo1Rate) | (std::uint64_t { 1 } << S::lfo1Phase);
    flags.lfoControlsHeld = flags.controlReuse && (movingSmoothers & lfoRateInputs) == 0
                      && (movingDestinations & (std::uint64_t { 1 } << destLfo1Rate)) == 0;

    // Nothing the loop works out per sample moves: after the first sample it takes the lean form.
    constexpr auto loopSmoothers = (std::uint64_t { 1 } << S::modWheel) | (std::uint64_t { 1 } << S::pressure)
                                   | (std::uint64_t { 1 } << S::lfo1Rate) | (std::uint64_t { 1 } << S::lfo1Phase)
                                   | (std::uint64_t { 1 } << S::lfo1Depth);
    flags.loopSmoothersResting = flags.controlReuse && (movingSmoothers & loopSmoothers) == 0;
    flags.controlsResting = flags.loopSmoothersResting && ! flags.matrixMoving && flags.lfoControlsHeld
                      && std::none_of (flags.groupMoving.begin(), flags.groupMoving.end(), [] (bool moving) { return moving; });
}

QUARLOW_ENGINE_CLONES void Voice::renderControlSamples (int numSamples, float* upLeft, float* upRight) noexcept
{
    if (numSamples < 1)
        return;
    const bool sync1 = oscillators[osc1Left].syncEnabled, sync2 = oscillators[osc2Left].syncEnabled;
    sourceForm = sync1 != sync2 ? sourcesOneLeads : sync1 ? sourcesBothSynced : sourcesUnsynced;
    renderGlidePitches (numSamples);
    renderControlSample<false> (0, upLeft, upRight);
    // The LFO offsets are known to stand only once the first sample has taken the matrix.
    if (flags.controlsResting && flags.lfoOffsetsHeld)
    {
        // What the lean form reads only on the chunk's last sample, or not at all, runs ahead
        // in tight loops: the amplitude gains (their factors stand) and the smooth random walk.
        for (int i = 1; i < numSamples; ++i)
            ampGains[(std::size_t) i] = held.outputGain * curvedAmp (i) * held.ampSet * held.ampFactor;
        if (walkAheadSteps > 0) // on from where it stepped beside the envelopes
        {
            smoothRandom = walkAhead;
            smoothRandom.skip (numSamples - walkAheadSteps);
        }
        else
            smoothRandom.skip (numSamples - 1);
        renderRestingPitches (numSamples);
        restingDriveStands = held.drive == caches.pushedDrive && (! autoMakeup || held.drive == caches.makeupDrive);
        renderSourcesAhead (numSamples);
        flags.pairTestsHeld = pairTestsHoldAhead (numSamples);
        renderMixAhead (numSamples);
        // The form picked once for the run rather than on every sample.
        using Form = VoiceChunkFlags::SubSampleForm;
        const auto lean = [&] (auto form) noexcept QUARLOW_INLINE_LAMBDA
        {
            for (int i = 1; i < numSamples; ++i)
                renderControlSample<true, decltype (form)::value> (i, upLeft, upRight);
        };
        const auto formOf = [] (Form form) noexcept { return static_cast<int> (form); };
        // The agreeing pairs of the common lean form run after the loop, over the chunk.
        if (pairsCanFollowLoop (numSamples))
        {
            lean (std::integral_constant<int, pairsAfterLoopForm> {});
            renderAgreeingPairsAfterLoop (numSamples, upLeft, upRight);
        }
        else switch (flags.subSampleForm)
        {
            case Form::shapedOn: lean (std::integral_constant<int, formOf (Form::shapedOn)> {}); break;
            case Form::deferred: lean (std::integral_constant<int, formOf (Form::deferred)> {}); break;
            case Form::deferredFoldPairs: lean (std::integral_constant<int, formOf (Form::deferredFoldPairs)> {}); break;
            case Form::shaped: lean (std::integral_constant<int, formOf (Form::shaped)> {}); break;
            case Form::shapedOnFoldPairs: lean (std::integral_constant<int, formOf (Form::shapedOnFoldPairs)> {}); break;
            case Form::shapedFoldPairs: lean (std::integral_constant<int, formOf (Form::shapedFoldPairs)> {}); break;
        }
        flags.pairTestsHeld = false;
        mixAhead = false;
        if (sourceForm == sourcesAhead)
            sourceForm = sourcesUnsynced;
        // The last sample's beat step comes after its matrix read the phase before it.
        if (numSamples > 1)
            advanceBeatPhase (restingPitches[4][(std::size_t) (restingPitchesStand ? 1 : numSamples - 1)]);
        flags.subsAhead = false;
    }
    else
    {
        // Out of the resting form, the oscillators and the sub still render ahead where nothing
        // they take moves but frequencies known ahead.
        flags.pitchesAhead = movingPitchesAhead (numSamples);
        if (flags.pitchesAhead)
            renderSourcesAhead (numSamples);
        for (int i = 1; i < numSamples; ++i)
            renderControlSample<false> (i, upLeft, upRight);
        if (sourceForm == sourcesAhead)
            sourceForm = sourcesUnsynced;
        flags.subsAhead = false;
        flags.pitchesAhead = false;
    }
}

// The lockstep tests of a pair, before it renders (see renderSubSamplePair); in the caller, so
// that a resting chunk's lean loop that ruled them out ahead (flags.pairTestsHeld) skips them
// for one test of a flag, and the other loops pay nothing for that test.
__attribute__ ((always_inline)) inline void Voice::takeLockstepTests (int hostIndex) noexcept
{
    // A pair in the same state with the same inputs renders once: its right member is left
    // alone and takes the left one's state when the pair leaves lockstep or the chunk ends.
    // Osc 2 leaves once its frequencies differ; with sync on, one pair can only skip its right
    // member while the other does too (each right oscillator listens to the other). The inputs
    // hold over both sub-samples, so this is decided once for both.
    if (flags.osc2Lockstep && ! sameBits (oscillators[osc2Left].frequency, oscillators[osc2Right].frequency))
        leaveSourceLockstep (flags.osc2Lockstep, osc2Left);
    if (flags.osc1Lockstep != flags.osc2Lockstep && (oscillators[osc1Left].syncEnabled || oscillators[osc2Left].syncEnabled))
        leaveSourceLockstep (flags.osc1Lockstep ? flags.osc1Lockstep : flags.osc2Lockstep, flags.osc1Lockstep ? osc1Left : osc2Left);

    // The two sides; one for both while they agree (their inputs, too, hold over the pair).
    // Nothing the sources do decides it, nor changes the sides' states. The source gains, the
    // noise and feedback shares and the phase spreads are only written by their groups'
    // refreshes: while those rest, the first sample's answer stands all chunk.
    if (flags.sidesLockstep && ! (flags.sideInputsHeld && hostIndex > 0) && ! sidesGetTheSameInputs())
        leaveSideLockstep();
    if (hostIndex == 0)
        flags.sideInputsHeld = flags.controlReuse && ! flags.groupMoving[controlLevels] && ! flags.groupMoving[controlNoise] && ! flags.groupMoving[controlFeedback]
                         && (! flags.groupMoving[controlFilter] || flags.cutoffRouteOnly);
}

// With every source the lean loop reads rendered ahead and the sides agreeing all loop (nothing
// can part them there: flags.pairTestsHeld), only the left side's mix is heard: it runs ahead in
// lanes, the same products and sum as renderSourcePair's, and the loop only reads it.
inline void Voice::renderMixAhead (int numSamples) noexcept
{
    mixAhead = false;
    if (! flags.pairTestsHeld || ! flags.sidesLockstep || sourceForm != sourcesAhead || ! sourceAhead[osc1Left] || ! sourceAhead[osc2Left]
        || ! (flags.osc1Lockstep || sourceAhead[osc1Right]) || ! (flags.osc2Lockstep || sourceAhead[osc2Right]))
        return;
    mixAhead = true;
    const float g1 = controls.osc1Gain, g2 = controls.osc2Gain;
    const float* o1 = aheadSources[osc1Left].data();
    const float* o2 = aheadSources[osc2Left].data();
    float* mix = mixAheadValues.data();
    const int end = 2 * numSamples;
    if (controls.ringMode)
        for (int j = 2; j < end; ++j)
            mix[j] = (g1 * o1[j]) * (g2 * o2[j]);
    else
        for (int j = 2; j < end; ++j)
            mix[j] = g1 * o1[j] + g2 * o2[j];
}

// Whether the lockstep tests at the top of each pair (renderSubSamplePair) can fire in a resting
// chunk's lean loop. Without sync only osc 2's frequencies part a source pair; they were worked
// out ahead. The sides' inputs, once held, stay so while no source pair leaves lockstep.
inline bool Voice::pairTestsHoldAhead (int numSamples) const noexcept
{
    if (! flags.sideInputsHeld || oscillators[osc1Left].syncEnabled || oscillators[osc2Left].syncEnabled)
        return false;
    return ! flags.osc2Lockstep || osc2PairAgreesAhead (numSamples);
}

// Whether osc 2's two frequencies, worked out ahead, agree to the bit on every sample of the loop:
// a pair in lockstep leaves it at the first that does not.
bool Voice::osc2PairAgreesAhead (int numSamples) const noexcept
{
    if (restingPitchesStand)
        return sameBits (oscillators[osc2Left].frequency, oscillators[osc2Right].frequency);
    return std::memcmp (restingPitches[1].data() + 1, restingPitches[2].data() + 1, sizeof (float) * (std::size_t) (numSamples - 1)) == 0;
}

// The glide depends on nothing the loop works out: its notes run ahead in one tight loop, and
// their pitches in another. The pitch is a function of the note alone, so working it out on
// every sample gives what the cache of the last note's pitch gave.
inline void Voice::renderGlidePitches (int numSamples) noexcept
{
    float* pitches = glidePitches.data();
    const float target = targetNote, coefficient = glideCoefficient;
    // On from the notes stepped beside the envelopes.
    float note = glideNotesAhead > 0 ? glideNoteAhead : glideNote;
    int moving = glideNotesAhead;
    glideNotesAhead = 0;
    for (; moving < numSamples; ++moving)
    {
        const float next = note + (target - note) * coefficient;
        if (next == note)
            break; // the same step from the same note: it rests there for the rest of the chunk
        note = next;
        pitches[moving] = note;
    }
    // The glide stays between where it started and its target, so one test tells whether every
    // exponent lies where the inline exp2 agrees with the library's: below 1000 the note less
    // 69 is 0 or at least 2^-18 (near 69 the subtraction is exact, on a grid of 2^-18 or
    // coarser), so that no exponent falls between 0 and 2^-30.
    const bool inRange = std::abs (glideNote) < 1000.0f && std::abs (target) < 1000.0f;
    glideNote = note;
    glideMovingSamples = moving;
    if (inRange)
        for (int i = 0; i < moving; ++i)
            pitches[i] = 440.0f * exp2float::inRange ((pitches[i] - 69.0f) / 12.0f);
    else
        for (int i = 0; i < moving; ++i)
            pitches[i] = 440.0f * std::exp2 ((pitches[i] - 69.0f) / 12.0f);
    if (moving > 0)
    {
        caches.pitchCacheNote = note;
        caches.pitchCacheHz = pitches[moving - 1];
    }
    if (moving < numSamples)
    {
        if (note != caches.pitchCacheNote)
        {
            caches.pitchCacheNote = note;
            caches.pitchCacheHz = 440.0f * exp2Float ((note - 69.0f) / 12.0f);
        }
        std::fill (pitches + moving, pitches + numSamples, caches.pitchCacheHz);
    }
}

namespace
{
struct RestingPitchSettings
{
    float bendRatio, rate, r1, r2, subRatio, ratioA, ratioB, beat, spreadBeat, detuneHz, hertzSpread;
};

// Samples [first, end) of the lean form's frequencies: each lane takes the per-sample form's
// operations in the same order.
template <bool inHertz, bool drifts>
__attribute__ ((always_inline)) inline void restingPitchLanes (int first, int end, const float* __restrict pitches,
                                                               const float* __restrict driftFactors, float* __restrict osc1,
                                                               float* __restrict osc2a, float* __restrict osc2b,
                                                               float* __restrict sub, float* __restrict steps,
                                                               const RestingPitchSettings& h) noexcept
{
    const float bend = h.bendRatio, rate = h.rate, r1 = h.r1, r2 = h.r2, subRatio = h.subRatio;
    const float ratioA = h.ratioA, ratioB = h.ratioB, beat = h.beat, spreadBeat = h.spreadBeat;
    const float detuneHz = h.detuneHz, hertzSpread = h.hertzSpread;
    for (int i = first; i < end; ++i)
    {
        const float f0 = pitches[i] * bend;
        float a, b;
        if constexpr (inHertz)
        {
            a = f0 + detuneHz + beat;
            b = f0 + hertzSpread;
        }
        else
        {
            a = f0 * ratioA + beat;
            b = f0 * ratioB + spreadBeat;
        }
        steps[i] = std::abs (a - b) / rate;
        if constexpr (drifts)
        {
            const float d = driftFactors[i];
            osc1[i] = f0 * r1 / d;
            osc2a[i] = a * r2 * d;
            osc2b[i] = b * r2 * d;
        }
        else
        {
            osc1[i] = f0 * r1;
            osc2a[i] = a * r2;
            osc2b[i] = b * r2;
        }
        sub[i] = subRatio * f0;
    }
}
} // namespace

// The lean form's frequencies over samples 1 on, and the beat phase up to the last sample's
// step (the last sample reads the phase for the matrix first). Nothing they take moves in the
// lean form but the glide and the drift; the drift walk steps as often, in the same order.
// Without either, every frequency is sample 0's and only the beat phase moves.
inline void Voice::advanceBeatPhase (float step) noexcept
{
    beatPhase += step;
    if (! (beatPhase >= 0.0f && beatPhase < 1.0f)) // most samples stay within 0..1
    {
        if (beatPhase >= 1.0f)
            beatPhase -= std::floor (beatPhase);
        if (! (beatPhase >= 0.0f && beatPhase < 1.0f))
            beatPhase = 0.0f;
    }
}

inline void Voice::renderRestingPitches (int numSamples) noexcept
{
    if (numSamples < 2)
        return;
    const bool drifting = held.driftAmount > 0.0f;
    restingPitchesStand = ! drifting && glideMovingSamples <= 1;
    float* factors = restingPitches[5].data();
    if (drifting)
    {
        const float amount = std::min (held.driftAmount, 1.0f);
        for (int i = 1; i < numSamples; ++i)
            factors[i] = std::exp2 (drift.step() * amount * 60.0f / 1200.0f);
    }
    const RestingPitchSettings h { held.bendRatio, static_cast<float> (baseRate), held.r1, held.r2, caches.subRatio,
                                   held.ratioA,    held.ratioB,                  held.beat, held.spreadBeat, held.detuneHz,
                                   held.hertzSpread };
    const int end = restingPitchesStand ? 2 : numSamples;
    float* const steps = restingPitches[4].data();
    const auto lanes = [&] (auto inHertz, auto drifts) QUARLOW_INLINE_LAMBDA
    {
        restingPitchLanes<decltype (inHertz)::value, decltype (drifts)::value> (1, end, glidePitches.data(), factors,
                                                                                restingPitches[0].data(), restingPitches[1].data(),
                                                                                restingPitches[2].data(), restingPitches[3].data(),
                                                                                steps, h);
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (detuneInHertz)
        drifting ? lanes (Yes {}, Yes {}) : lanes (Yes {}, No {});
    else
        drifting ? lanes (No {}, Yes {}) : lanes (No {}, No {});

    // The beat phase is a running sum: serial, in the per-sample order. Steps of nothing (+0,
    // no beat) leave it where the first of them put it: from there each takes the same step from
    // the same phase.
    if (numSamples < 3)
        return;
    if (restingPitchesStand)
    {
        const float step = steps[1];
        if (sameBits (step, 0.0f))
            advanceBeatPhase (step);
        else
            for (int i = 1; i < numSamples - 1; ++i)
                advanceBeatPhase (step);
        return;
    }
    std::uint32_t stepBits = 0;
    for (int i = 1; i < numSamples - 1; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, steps + i, sizeof bits);
        stepBits |= bits;
    }
    if (stepBits == 0)
        advanceBeatPhase (0.0f);
    else
        for (int i = 1; i < numSamples - 1; ++i)
            advanceBeatPhase (steps[i]);
}

// resting: a sample after the first of a chunk in which no group, route, LFO control or
// controller moves (see flags.controlsResting), so every refresh below is known to be skipped and
// the resting smoothers give their targets.
//
// Each step below is a function of its own, kept inline: the loop is one engine clone
// (EngineClones.h), and a step out of line would run in the plain form.
template <bool resting, int knownForm>
inline void Voice::renderControlSample (int i, float* upLeft, float* upRight) noexcept
{
    const auto inputs = readControlInputs<resting> (i);
    takeModulation<resting> (i, inputs);
    // Kept for the next note-on and the next envelope set-up.
    if (refreshes<resting> (controlEnvelopeTimes, i))
        refreshEnvelopeTimeControls();
    setOscillatorPitches<resting> (i);
    setOscillatorShapes<resting> (i);
    // Levels as linear gains; the sub's drive share.
    if (refreshes<resting> (controlLevels, i))
        refreshLevelControls();
    setDriveControls<resting> (i);
    setFilterControls<resting> (i, inputs.filterEnv);
    setEffectControls<resting> (i);
    setAmpAndLfoOffsets<resting> (i, inputs);
    renderPostNoise<resting> (i);
    // Feedback.
    if (refreshes<resting> (controlFeedback, i))
        refreshFeedbackControls();

    // Whether the lean pair's inputs hold all chunk (see flags.agreeingPairsHeld).
    if (! resting && i == 0)
        flags.agreeingPairsHeld = flags.controlReuse && ! flags.groupMoving[controlFeedback] && flags.noiseSilent && controls.feedbackGain == 0.0f
                                  && sameBits (feedbackSignals[left], 0.0f);

    if constexpr (knownForm == pairsAfterLoopForm)
    {
        takeAgreeingPairInputs (i);
        return;
    }
    if (! resting || ! flags.pairTestsHeld)
        takeLockstepTests (i);
    // The two oversampled sub-samples, in the chunk's form, the most common
    // and the slowest sounds' first.
    using Form = VoiceChunkFlags::SubSampleForm;
    const Form form = knownForm >= 0 ? static_cast<Form> (knownForm) : flags.subSampleForm;
    if (form == Form::shapedOn)
        renderSubSamplePair<CharacterForm::on, false> (upLeft, upRight, i);
    else if (form == Form::deferred)
        renderSubSamplePair<CharacterForm::deferred, false> (upLeft, upRight, i);
    else if (form == Form::deferredFoldPairs)
        renderSubSamplePair<CharacterForm::deferred, true> (upLeft, upRight, i);
    else if (form == Form::shaped)
        renderSubSamplePair<CharacterForm::checked, false> (upLeft, upRight, i);
    else if (form == Form::shapedOnFoldPairs)
        renderSubSamplePair<CharacterForm::on, true> (upLeft, upRight, i);
    else
        renderSubSamplePair<CharacterForm::checked, true> (upLeft, upRight, i);
}

// In place of the pair when the pairs run after the loop (renderAgreeingPairsAfterLoop): the
// sources' pair where their mix or the sub was not worked out ahead, and the ladder's coefficients
// as its first sub-sample would work them out.
inline void Voice::takeAgreeingPairInputs (int hostIndex) noexcept
{
    if (! mixAhead || ! flags.subsAhead)
        takeSourcePairAhead (hostIndex);
    ladderCoefficientsAhead[(std::size_t) hostIndex] = currentSet().filters[left].takeLadderCoefficients();
}

// The envelopes' values of the sample, the controllers and the LFO.
template <bool resting>
inline Voice::ControlInputs Voice::readControlInputs (int i) noexcept
{
    ControlInputs in;

    // Envelopes; the amplitude curve.
    const auto at = static_cast<std::size_t> (i);
    in.filterEnv = filterEnvelopeValues[at];
    in.amp = resting ? 0.0f : curvedAmp (i); // the lean form takes it where it needs it

    // Controllers, DCW source envelopes, LFO controls.
    in.wheel = smoothedControl<resting> (S::modWheel);
    in.aftertouch = smoothedControl<resting> (S::pressure);
    if (! resting) // the lean form reads them only on the chunk's last sample
    {
        in.dcwA = dcwEnvelopeValuesA[at];
        in.dcwB = dcwEnvelopeValuesB[at];
    }
    in.rateKnob = smoothedControl<resting> (S::lfo1Rate);
    const float lfoPhase = smoothedControl<resting> (S::lfo1Phase);

    // LFO, with last sample's matrix offsets. With its controls at rest the offsets are
    // this chunk's from the second sample on: the update from the third on would repeat it.
    if ((! resting && ! flags.lfoControlsHeld) || i < 2) // the lean form's are held
        updateLfoRate (std::clamp (in.rateKnob + lfoRateOffset, Lfo::minRate, Lfo::maxRate), in.rateKnob, lfoPhase);
    in.lfoDepth = std::clamp (smoothedControl<resting> (S::lfo1Depth) + lfoDepthOffset, 0.0f, 1.0f);
    in.lfoValue = 0.0f;
    // The display takes the value of the last sample the chunk renders, which comes sooner
    // where the note dies away in it.
    if (flags.lfoHeard || i == lastSampleOfChunk)
        in.lfoValue = lfo.processInline() * in.lfoDepth;
    else
        lfo.advance();

    // Smooth random; the lean form's stepped ahead, and read on the chunk's last sample.
    if (! resting)
        in.smoothRandom = smoothRandom.step();
    return in;
}

// Sources, matrix, live values. While no route moves, the matrix keeps the first sample's
// result all chunk: the sources are taken for it, and for the display on the last sample.
template <bool resting>
inline void Voice::takeModulation (int i, const ControlInputs& in) noexcept
{
    if ((! resting && (i == 0 || flags.matrixMoving)) || i == lastSampleOfChunk)
    {
        sourceValues[sourceModWheel] = in.wheel;
        sourceValues[sourceAftertouch] = in.aftertouch;
        sourceValues[sourceLfo1] = in.lfoValue;
        sourceValues[sourceDcwEnvOsc1] = resting ? dcwEnvelopeValuesA[(std::size_t) i] : in.dcwA;
        sourceValues[sourceDcwEnvOsc2] = resting ? dcwEnvelopeValuesB[(std::size_t) i] : in.dcwB;
        sourceValues[sourceFilterEnv] = in.filterEnv;
        sourceValues[sourceAmpEnv] = resting ? curvedAmp (i) : in.amp;
        sourceValues[sourceSmoothRandom] = resting ? smoothRandom.getValue() : in.smoothRandom;
        if (flags.beatPhaseRouted)
            sourceValues[sourceBeatPhase] = std::sin (twoPiF * beatPhase);

        if (! resting && i == 0)
            matrix.beginChunk (sourceValues, flags.heldModSources, modulation);
        else if (! resting && flags.matrixMoving)
            matrix.evaluateInChunk (sourceValues, modulation);
        // For the display, which reads the chunk's last sample's.
        beatPhaseOfSample = beatPhase;
        liveFilterEnvelope = in.filterEnv;
    }

    // Clone: osc 2 takes osc 1's results. While no route moves, the matrix leaves its
    // result alone and the copies stand.
    if (! resting && clone && (i == 0 || flags.matrixMoving))
    {
        modulation.copy (destOsc2Dcw, destOsc1Dcw);
        modulation.copy (destOsc2PulseWidth, destOsc1PulseWidth);
        modulation.copy (destOsc2Level, destOsc1Level);
        modulation.copy (destOsc2Semitone, destOsc1Semitone);
        modulation.copy (destOsc2Fine, destOsc1Fine);
        for (int stage = 0; stage < 4; ++stage)
            modulation.copy (destOsc2DcwAttack + stage, destOsc1DcwAttack + stage);
    }
}

// Sample at's frequencies from those worked out ahead (the sub's own, when it was not rendered
// ahead too).
__attribute__ ((always_inline)) inline void Voice::takePitchesAhead (std::size_t at) noexcept
{
    oscillators[osc1Left].frequency = oscillators[osc1Right].frequency = restingPitches[0][at];
    oscillators[osc2Left].frequency = restingPitches[1][at];
    oscillators[osc2Right].frequency = restingPitches[2][at];
    if (! flags.subsAhead)
        for (auto& sub : subs)
            sub.setFrequency (restingPitches[3][at]);
}

// Pitch, spread and beat, the osc 2 pair (A left, B right), beat phase, drift: the oscillators'
// and the subs' frequencies.
template <bool resting>
inline void Voice::setOscillatorPitches (int i) noexcept
{
    if (resting)
    {
        // Worked out ahead (renderRestingPitches); standing, they hold sample 0's.
        if (! restingPitchesStand)
            takePitchesAhead (static_cast<std::size_t> (i));
        return;
    }
    if (flags.pitchesAhead)
    {
        // Worked out ahead (movingPitchesAhead), as the resting form's; the beat phase steps
        // here, after the matrix read it. The beat's last value stays for what follows.
        const auto at = static_cast<std::size_t> (i);
        if (! restingPitchesStand)
            takePitchesAhead (at);
        advanceBeatPhase (restingPitches[5][restingPitchesStand ? 1 : at]);
        if (i == lastSampleOfChunk && flags.groupMoving[controlBeat])
            refreshBeatControls();
        return;
    }
    const auto& m = modulation;
    const bool pitchRefreshed = refreshes<resting> (controlPitch, i);
    if (pitchRefreshed)
        refreshPitchControls();
    if (pitchRefreshed || refreshes<resting> (controlBeat, i))
        refreshBeatControls();
    const float f0 = glidePitches[(std::size_t) i] * held.bendRatio;
    float a, b;
    if (detuneInHertz)
    {
        a = f0 + held.detuneHz + held.beat;
        b = f0 + held.hertzSpread;
    }
    else
    {
        a = f0 * held.ratioA + held.beat;
        b = f0 * held.ratioB + held.spreadBeat;
    }
    advanceBeatPhase (std::abs (a - b) / static_cast<float> (baseRate));

    // Drift.
    if (refreshes<resting> (controlDrift, i))
        held.driftAmount = (m.isSet (destDrift) ? m.set (destDrift) : smoothers.next (S::oscDrift)) + m.sum (destDrift);
    // Oscillator and sub frequencies; without drift its factor would be 1, which changes nothing.
    if (held.driftAmount > 0.0f)
    {
        const float driftFactor = std::exp2 (drift.step() * std::min (held.driftAmount, 1.0f) * 60.0f / 1200.0f);
        oscillators[osc1Left].frequency = oscillators[osc1Right].frequency = f0 * held.r1 / driftFactor;
        oscillators[osc2Left].frequency = a * held.r2 * driftFactor;
        oscillators[osc2Right].frequency = b * held.r2 * driftFactor;
    }
    else
    {
        oscillators[osc1Left].frequency = oscillators[osc1Right].frequency = f0 * held.r1;
        oscillators[osc2Left].frequency = a * held.r2;
        oscillators[osc2Right].frequency = b * held.r2;
    }
    for (auto& sub : subs)
        sub.setFrequency (caches.subRatio * f0);
}

// DCW depths, morph, sub DCW, pulse widths. Only this writes these fields: between refreshes
// they hold what was written last.
template <bool resting>
inline void Voice::setOscillatorShapes (int i) noexcept
{
    if (! refreshes<resting> (controlShape, i))
        return;
    refreshShapeControls();
    oscillators[osc1Left].dcwDepth = oscillators[osc1Right].dcwDepth = held.osc1Dcw;
    oscillators[osc2Left].dcwDepth = oscillators[osc2Right].dcwDepth = held.osc2Dcw;
    for (auto& osc : oscillators)
        osc.morph = held.morph;
    for (auto& sub : subs)
        sub.amount = held.subDcw;
    oscillators[osc1Left].pulseWidth = oscillators[osc1Right].pulseWidth = held.width1;
    oscillators[osc2Left].pulseWidth = oscillators[osc2Right].pulseWidth = held.width2;
}

// Drive. The make-up follows the drive the shaper really applies (at most 24 dB); the shaper's
// mode may change within the chunk, when a drive-position fade ends.
template <bool resting>
inline void Voice::setDriveControls (int i) noexcept
{
    if (refreshes<resting> (controlDrive, i))
        refreshDriveControls();
    auto& current = currentSet();
    if (resting && restingDriveStands)
    {
        // The drive stands where sample 0 pushed it, and took its make-up: only a mode change
        // at the end of a drive-position fade moves the gain.
        if (autoMakeup && current.drives[left].getMode() != caches.makeupMode)
        {
            caches.makeupMode = current.drives[left].getMode();
            caches.makeupGain = DriveShaper::autoMakeupGain (caches.makeupMode, held.drive, diodeLevel);
            controls.driveOutputGain = caches.makeupGain * held.driveGain;
        }
        return;
    }
    if (autoMakeup && (held.drive != caches.makeupDrive || current.drives[left].getMode() != caches.makeupMode))
    {
        caches.makeupDrive = held.drive; // a power per sample only while the drive moves
        caches.makeupMode = current.drives[left].getMode();
        caches.makeupGain = DriveShaper::autoMakeupGain (caches.makeupMode, held.drive, diodeLevel);
    }
    const float makeup = autoMakeup ? caches.makeupGain : 1.0f;
    controls.driveOutputGain = makeup * held.driveGain;
    if (held.drive != caches.pushedDrive) // the shapers' setter is idempotent: a repeat changes nothing
    {
        caches.pushedDrive = held.drive;
        for (auto& set : sets)
            for (auto& shaper : set.drives)
                shaper.setDrive (held.drive); // ignores moves under 0.001 dB
    }
}

// Filter; exp2 only when the modulation moves. With the group at rest and the cutoff's
// modulation where it was last sample, every value equals the one pushed last sample.
template <bool resting>
inline void Voice::setFilterControls (int i, float filterEnv) noexcept
{
    bool filterGroupRefreshed = true;
    if (! resting && i > 0 && flags.cutoffRouteOnly)
        refreshCutoffModulation();
    else if (refreshes<resting> (controlFilter, i))
        refreshFilterControls();
    else
        filterGroupRefreshed = false;
    const float cutoffSemitones = held.envScale * filterEnv + held.cutoffSum;
    if (! filterGroupRefreshed && cutoffSemitones == caches.cutoffCacheSemitones)
        return;

    if (cutoffSemitones == 0.0f)
        caches.cutoffCacheFactor = 1.0f, caches.cutoffCacheSemitones = 0.0f;
    else if (cutoffSemitones != caches.cutoffCacheSemitones)
        caches.cutoffCacheFactor = exp2Float (cutoffSemitones / 12.0f), caches.cutoffCacheSemitones = cutoffSemitones;
    const float cutoff = std::clamp (held.cutoffBase * caches.cutoffCacheFactor, 20.0f, 20000.0f);
    // Every filter setter is idempotent, so values equal to the last ones pushed are skipped,
    // each on its own: the cutoff often moves alone.
    const std::array<float, 5> filterControls { cutoff, held.resonance, held.phaseMix, held.phaseNotch, held.phaseStereo };
    if (filterControls == caches.pushedFilterControls)
        return;
    // The usual move, the cutoff alone while one filter set runs (one side's filter, or both
    // sides' while they differ), without the general push.
    const bool onlyCutoff = std::equal (filterControls.begin() + 1, filterControls.end(), caches.pushedFilterControls.begin() + 1,
                                        [] (float next, float pushed) noexcept { return sameBits (next, pushed); });
    if (onlyCutoff && ! nextFilterSetRuns())
    {
        caches.pushedFilterControls[0] = cutoff;
        currentSet().filters[left].setCutoff (cutoff);
        if (rightFiltersRun())
            currentSet().filters[right].setCutoff (cutoff);
    }
    else
        pushFilterControls (filterControls);
}

// Multiband drives; then the modulation effects and post equalisers: what they took on the
// chunk's first sample stands while their group rests.
template <bool resting>
inline void Voice::setEffectControls (int i) noexcept
{
    if (! flags.multibandIdle)
    {
        // Unrefreshed, switched on and with the main drive's mode as at its last push, the push
        // would return at once: it is not called.
        const bool refresh = refreshes<resting> (controlMultiband, i);
        if (refresh || ! multibandOn || currentSet().drives[left].getMode() != caches.multibandMainMode)
            pushMultiband (refresh);
    }

    if (flags.effectsIdle || ! refreshes<resting> (controlEffects, i))
        return;
    const auto& m = modulation;
    const float rate = std::clamp ((m.isSet (destModFxRate) ? logMap (m.set (destModFxRate), 0.05f, 8.0f) : smoothers.next (S::modFxRate))
                                       + m.sum (destModFxRate),
                                   0.05f, 8.0f);
    const float depth = std::clamp ((m.isSet (destModFxDepth) ? m.set (destModFxDepth) : smoothers.next (S::modFxDepth))
                                        + m.sum (destModFxDepth),
                                    0.0f, 1.0f);
    const float notchBase = m.isSet (destEqNotchHz) ? logMap (m.set (destEqNotchHz), 80.0f, 8000.0f) : smoothers.next (S::postEqNotchHz);
    const float notchSum = m.sum (destEqNotchHz);
    const float notch = std::clamp (notchBase * (notchSum == 0.0f ? 1.0f : std::exp2 (notchSum / 12.0f)), 50.0f, 12000.0f);
    pushModFxAndPostEq (rate, depth, notch, i);
}

// The amplitude of this sample, and the LFO's offsets for the next one.
template <bool resting>
inline void Voice::setAmpAndLfoOffsets (int i, const ControlInputs& in) noexcept
{
    if (refreshes<resting> (controlOutput, i))
        refreshOutputControls();
    if (resting)
        return; // the lean form took its gains ahead, and its offsets stand
    ampGains[(std::size_t) i] = held.outputGain * in.amp * held.ampSet * held.ampFactor;

    // Without an absolute route on them the offsets are the routes' sums alone, which stand
    // while those routes rest.
    const auto& m = modulation;
    if (i == 0)
        flags.lfoOffsetsHeld = flags.lfoOffsetRoutesHeld && ! m.isSet (destLfo1Rate) && ! m.isSet (destLfo1Depth);
    if (i == 0 || ! flags.lfoOffsetsHeld)
    {
        lfoRateOffset = m.sum (destLfo1Rate) + (m.isSet (destLfo1Rate) ? logMap (m.set (destLfo1Rate), 0.05f, 20.0f) - in.rateKnob : 0.0f);
        lfoDepthOffset = m.sum (destLfo1Depth) + (m.isSet (destLfo1Depth) ? m.set (destLfo1Depth) - in.lfoDepth : 0.0f);
    }
}

// Noise: the post-filter share now, the pre-filter share in the sub-samples.
template <bool resting>
inline void Voice::renderPostNoise (int i) noexcept
{
    if (refreshes<resting> (controlNoise, i))
        refreshNoiseControls();
    if (! resting && i == 0)
    {
        flags.noiseSilent = flags.noiseGroupResting && held.postNoiseGain == 0.0f && controls.preNoiseGain == 0.0f;
        // -0 added leaves every value as it is, +0 or -0 included.
        if (flags.noiseSilent)
        {
            std::fill_n (postNoiseLeft.begin(), lastSampleOfChunk + 1, -0.0f);
            std::fill_n (postNoiseRight.begin(), lastSampleOfChunk + 1, -0.0f);
        }
    }
    if (flags.noiseSilent)
        return;
    if (flags.noiseInLanes)
    {
        const auto values = noiseLanes.next (WhiteNoiseLanes::post);
        postNoiseLeft[(std::size_t) i] = values[static_cast<int> (left)] * held.postNoiseGain;
        postNoiseRight[(std::size_t) i] = values[static_cast<int> (right)] * held.postNoiseGain;
    }
    else
    {
        postNoiseLeft[(std::size_t) i] = postNoiseHighPasses[left].process (noise[left].nextSample()) * held.postNoiseGain;
        postNoiseRight[(std::size_t) i] = postNoiseHighPasses[right].process (noise[right].nextSample()) * held.postNoiseGain;
    }
}

// Out of the control loop: it runs only on the samples where a filter setting moves.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) void Voice::pushFilterControls (const std::array<float, 5>& filterControls) noexcept
{
    std::array<bool, 5> moved {};
    for (std::size_t k = 0; k < moved.size(); ++k)
        moved[k] = ! sameBits (filterControls[k], caches.pushedFilterControls[k]);
    caches.pushedFilterControls = filterControls;

    if (moved[0] || moved[1] || moved[2] || moved[3])
    {
        const auto push = [&filterControls, &moved] (VoiceFilter& filter) noexcept
        {
            if (moved[0])
                filter.setCutoff (filterControls[0]);
            if (moved[1])
                filter.setResonance (filterControls[1]);
            if (moved[2])
                filter.setPhaseMix (filterControls[2]);
            if (moved[3])
                filter.setPhaseNotchDepth (filterControls[3]);
        };
        push (currentSet().filters[left]);
        if (rightFiltersRun())
            push (currentSet().filters[right]);
        if (nextFilterSetRuns())
        {
            push (nextSet().filters[left]);
            if (rightFiltersRun())
                push (nextSet().filters[right]);
        }
    }

    // The spreads go to every filter: they decide whether the sides agree.
    if (moved[4])
    {
        for (auto& set : sets)
        {
            for (const auto side : { left, right })
            {
                auto& filter = set.filters[side];
                const float offset = side == left ? -filterControls[4] : filterControls[4];
                if (std::abs (filter.getPhaseSpread() - offset) >= 1.0e-5f)
                    filter.setPhaseSpread (offset);
            }
        }
    }
}
} // namespace quarlow::dsp
