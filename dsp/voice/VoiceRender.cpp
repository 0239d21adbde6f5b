// The render driver, the block set-up and what the chunk hands the effects and the display.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "VoiceControlMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <utility>

namespace quarlow::dsp
{
namespace
{
using P = VoiceParam;
using S = VoiceSmoothers;
} // namespace

void Voice::render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (numSamples <= 0 || (! ampEnvelope.isActive() && ! hasEffectTail()))
        return;
    if (chunkSize <= 0)
        return;

    // A chunk ends early where the voice falls silent, so that whether it sounds is decided at
    // that very sample: what it carries through a pause must not depend on the host's blocks.
    for (int done = 0; done < numSamples;)
    {
        const int rendered = renderChunk (buffer, startSample + done, std::min (chunkSize, numSamples - done));
        if (rendered <= 0)
            return;
        done += rendered;
    }
}

QUARLOW_ENGINE_CLONES int Voice::renderChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const bool active = ampEnvelope.isActive();
    const bool tail = ! active && hasEffectTail();
    if ((! active && ! tail) || numSamples < 1 || chunkSize <= 0)
        return 0;
    numSamples = std::min (numSamples, chunkSize);

    updateDiscreteSettings();
    updateSmoothedTargets();
    constexpr std::array<S::Linear, numLatchedRamps> latchedSmoothers { S::character, S::filterAttack, S::filterDecay, S::filterSustain,
                                                                         S::filterRelease };
    for (std::size_t r = 0; r < latchedRamps.size(); ++r)
        latchedRamps[r].follow (smoothers[latchedSmoothers[r]]);

    const auto bit = [] (int source) noexcept { return std::uint32_t { 1 } << source; };
    if (! tail)
    {
        updateMatrixSnapshot();
        // The sources that hold still over the chunk: note values, block-latched macros, and
        // the controllers while their smoothers rest.
        flags.heldModSources = bit (sourceOff) | bit (sourceVelocity) | bit (sourceKey) | bit (sourceNoteRandom)
                         | bit (sourceMacro1) | bit (sourceMacro2) | bit (sourceMacro3) | bit (sourceMacro4);
        if (! smoothers[S::modWheel].isSmoothing())
            flags.heldModSources |= bit (sourceModWheel);
        if (! smoothers[S::pressure].isSmoothing())
            flags.heldModSources |= bit (sourceAftertouch);
        chunkMovingDestinations = matrix.movingDestinations (flags.heldModSources);
    }

    // While the latched values move, the set-up takes them on the voice clock's latch points
    // only, and the chunk ends at the next one.
    const int intoLatch = static_cast<int> (voiceClock % latchInterval);
    const bool characterMoving = smoothers[S::character].isSmoothing();
    constexpr auto envelopeTimeDestinations = voice_control_detail::destinationRange (destOsc1DcwAttack, numEnvelopeTimeDestinations);
    const bool envelopeInputsMoving = ! tail
                                      && ((chunkMovingDestinations & envelopeTimeDestinations) != 0 || smoothers[S::filterAttack].isSmoothing()
                                          || smoothers[S::filterDecay].isSmoothing() || smoothers[S::filterSustain].isSmoothing()
                                          || smoothers[S::filterRelease].isSmoothing());
    const bool envelopeLatching = envelopeInputsMoving || (! tail && envelopeSetupLatched && intoLatch != 0);
    if (characterMoving || envelopeLatching)
        numSamples = std::min (numSamples, latchInterval - intoLatch);
    const bool timesFollowNote = std::exchange (envelopeTimesFollowNote, false);
    if (! tail && std::exchange (noteStartedSinceChunk, false))
    {
        const std::uint32_t noteSources = bit (sourceVelocity) | bit (sourceKey) | bit (sourceNoteRandom);
        if ((matrix.movingDestinations (flags.heldModSources & ~noteSources) & envelopeTimeDestinations) != 0)
        {
            numSamples = 1;
            envelopeTimesFollowNote = true;
        }
    }
    envelopeSetupLatched = envelopeLatching;

    if (! tail)
    {
        if (! envelopeLatching || intoLatch == 0 || timesFollowNote)
            updateEnvelopeParameters();
        if (currentNote >= 0)
        {
            const int shift = parameters.isBound (P::octave) ? 12 * (parameters.choice (P::octave) - 2) : 0;
            targetNote = static_cast<float> (std::clamp (currentNote + shift, 0, 127));
            key = targetNote / 127.0f;
            updateGlideCoefficient();
        }
    }

    lfo.setTempo (tempo > 0.0f ? tempo : 120.0f);
    if (lfo.isSynced())
        lfo.updateSyncedIncrement();
    updateLfoRate (smoothers.current (S::lfo1Rate), smoothers.current (S::lfo1Rate), smoothers.current (S::lfo1Phase));

    ringMode = parameters.choice (P::mode) == 1;
    detuneInHertz = parameters.choice (P::detuneMode) != 0;
    clone = parameters.get (P::oscRelation) >= 1.5f;
    autoMakeup = parameters.on (P::driveAutoMakeup);
    modFxOn = parameters.on (P::modFxEnable);
    modFxModeChoice = parameters.choice (P::modFxMode);
    postEqOn = parameters.on (P::postEqEnable);
    multibandOn = parameters.on (P::mbdEnable);
    multibandModeChoices = { parameters.choice (P::mbdLowMode), parameters.choice (P::mbdMidMode), parameters.choice (P::mbdHighMode) };

    // The stages take the amount of the chunk's end; while it glides, that of the latch
    // interval's end, from its start on.
    bool characterTaken = true;
    float c = smoothers[S::character].getCurrentValue();
    if (characterMoving)
    {
        auto atLatchEnd = smoothers[S::character];
        c = atLatchEnd.skip (latchInterval);
        characterTaken = intoLatch == 0;
    }
    if (characterTaken)
    {
        characterStages[0][left].setup (1.4f * c, 0.28f * c);
        characterStages[0][right].setup (1.4f * c, 0.28f * c);
        characterStages[1][left].setup (0.9f * c, 0.22f * c);
        characterStages[1][right].setup (0.9f * c, 0.22f * c);
        characterStages[2][left].setup (0.55f * c, 0.16f * c);
        characterStages[2][right].setup (0.55f * c, 0.16f * c);
    }
    // Routing fades only start between chunks: a chunk without one renders its sides steady.
    flags.characterDeferred = flags.controlReuse && ! subRouting.isFading() && ! feedbackPosition.isFading() && drivePosition.remaining < 1;
    // The stages' settings hold all chunk, so whether each is on does too. Like every shortcut,
    // the all-on form and the fold pairs stay off under the test seam.
    bool characterOn = flags.controlReuse;
    for (const auto& stages : { &characterStages[0], &characterStages[1] })
        for (const auto& stage : *stages)
        {
            flags.characterDeferred = flags.characterDeferred && ! stage.isEnabled();
            characterOn = characterOn && stage.isEnabled();
        }
    const bool foldPairs = flags.controlReuse
                           && (sets[0].drives[left].getMode() == DriveMode::fold || sets[1].drives[left].getMode() == DriveMode::fold);
    using Form = VoiceChunkFlags::SubSampleForm;
    if (flags.characterDeferred)
        flags.subSampleForm = foldPairs ? Form::deferredFoldPairs : Form::deferred;
    else if (characterOn)
        flags.subSampleForm = foldPairs ? Form::shapedOnFoldPairs : Form::shapedOn;
    else
        flags.subSampleForm = foldPairs ? Form::shapedFoldPairs : Form::shaped;

    scratch.clear (0, numSamples);

    if (tail)
    {
        std::fill_n (ampGains.begin(), numSamples, 0.0f);
        std::fill_n (postNoiseLeft.begin(), numSamples, 0.0f);
        std::fill_n (postNoiseRight.begin(), numSamples, 0.0f);
    }
    else
    {
        // The macros are latched once per block; the beat-phase sine is only worked out per
        // sample when a slot listens to it.
        for (int macro = 0; macro < 4; ++macro)
            sourceValues[(std::size_t) (sourceMacro1 + macro)] = macroValues[(std::size_t) macro];
        flags.beatPhaseRouted = false;
        for (int slot = 0; slot < ModMatrix::numSlots; ++slot)
            flags.beatPhaseRouted = flags.beatPhaseRouted
                              || (matrix.getSlot (slot).source == sourceBeatPhase && matrix.getSlot (slot).numActiveTargets > 0);

        flags.osc1Lockstep = oscillators[osc1Left].hasSameStateAs (oscillators[osc1Right]);
        flags.osc2Lockstep = oscillators[osc2Left].hasSameStateAs (oscillators[osc2Right]);
        flags.subLockstep = subs[left].hasSameStateAs (subs[right]);
        flags.sidesLockstep = sidePathsMatch();

        const auto resting = [this] (std::initializer_list<S::Linear> linearIds, std::initializer_list<S::Ratio> ratioIds) noexcept
        {
            for (const auto id : linearIds)
                if (smoothers[id].isSmoothing())
                    return false;
            for (const auto id : ratioIds)
                if (smoothers[id].isSmoothing())
                    return false;
            return true;
        };
        flags.multibandIdle = ! multibandOn
                        && resting ({ S::mbdMix, S::mbdLowAmount, S::mbdMidAmount, S::mbdHighAmount }, { S::mbdLowCross, S::mbdHighCross });
        if (flags.multibandIdle)
        {
            for (auto& unit : multibandDrives)
                unit.setEnabled (false);
            caches.pushedMultiband.fill (std::numeric_limits<float>::quiet_NaN());
        }
        flags.effectsIdle = ! modFxOn && ! postEqOn
                      && resting ({ S::modFxRate, S::modFxDepth, S::modFxFeedback, S::modFxMix, S::postEqTilt, S::postEqNotchDepth },
                                  { S::postEqNotchHz });
        if (flags.effectsIdle)
        {
            for (auto& fx : modFx)
                fx.setEnabled (false);
            caches.pushedModFx.fill (std::numeric_limits<float>::quiet_NaN());
            for (auto& eq : postEqs)
                eq.setEnabled (false);
            caches.pushedPostEq.fill (std::numeric_limits<float>::quiet_NaN());
        }

        beginControlChunk (numSamples);
        flags.noiseInLanes = noise[left].colour == NoiseGenerator::white && noise[right].colour == NoiseGenerator::white;
        if (flags.noiseInLanes)
            noiseLanes.load (noise, postNoiseHighPasses, preNoiseHighPasses);
        numSamples = renderEnvelopes (numSamples);
        lastSampleOfChunk = numSamples - 1;
        float* upLeft = decimator.getSubSamples (0);
        float* upRight = decimator.getSubSamples (1);
        renderControlSamples (numSamples, upLeft, upRight);
        // The filters ran unflushed: their tiny states go to zero here, before the sides are
        // compared for lockstep.
        for (auto& set : sets)
            for (auto& filter : set.filters)
                filter.flushTinyStates();
        if (flags.noiseInLanes)
            noiseLanes.store (noise, postNoiseHighPasses, preNoiseHighPasses);
        flags.noiseInLanes = false;
        catchUpAllSkipped();
        if (numSamples > 0)
            settleCharacterInputs();

        runPendingMultiband();
        finishLockstep();
        publishLiveValues();
    }

    numSamples = renderPostStage (numSamples, tail);
    // As far as the chunk went, which may be short of what it asked for.
    for (std::size_t r = 0; r < latchedRamps.size(); ++r)
        latchedRamps[r].advance (smoothers[latchedSmoothers[r]], numSamples);

    if (! addToOutput (buffer, startSample, numSamples))
        recoverFromNonFinite();
    voiceClock += numSamples;
    return numSamples;
}

namespace
{
// A running envelope stage stepped beside other chains (LinearAdsrStages::Run), into out from
// its first value on.
template <typename Real>
struct RunLane
{
    Real level, step, sign, signedBound;
    float* out;

    template <typename Envelope>
    static RunLane of (const Envelope& envelope, float* out) noexcept
    {
        const auto run = envelope.run();
        return { run.level, run.step, run.sign, run.signedBound, out };
    }

    // count values from out[at] on; the level after them, which the caller keeps only while
    // it stays inside the stage (values written past the stage's end are written over).
    template <int count>
    __attribute__ ((always_inline)) Real stepBlock (int at) const noexcept
    {
        Real x = level;
        for (int k = 0; k < count; ++k)
        {
            x += step;
            out[at + k] = static_cast<float> (x);
        }
        return x;
    }
    bool inside (Real x) const noexcept { return ! (sign * x >= signedBound); }
};

// The glide's notes, as renderGlidePitches steps them.
struct GlideLane
{
    float note, target, coefficient;
    float* out;
};

// The smooth random walk within its hold (HeldRandomWalk::HoldGlide), values unread.
struct WalkLane
{
    float value, target, coefficient;
};

// The glide, the smooth random walk (within its hold) and the envelopes' running stages side
// by side, eight host samples at a time (the pair envelopes step twice per sample), while every
// chain stays where one test per eight shows it cannot have ended: a stage's level moves one
// way only, and a glide that once repeats its note repeats it from there on (the same step from
// the same note), so its eighth differs from its seventh only while none of them repeated. Each
// chain does its own operations in its own order; together the processor overlaps their
// latencies. Returns the host samples done; an envelope that is not running takes a lane that
// steps by 0 inside bounds it never reaches, and its values are written over by its own render.
template <bool glides, bool walks>
__attribute__ ((always_inline)) inline int stepChainsSideBySide (int numSamples, GlideLane& glide, WalkLane& walk, RunLane<double>& amp,
                                                                 RunLane<double>& filter, RunLane<double>& dcwA,
                                                                 RunLane<double>& dcwB, RunLane<float>& pair1,
                                                                 RunLane<float>& pair2) noexcept
{
    int i = 0;
    for (; numSamples - i >= 8; i += 8)
    {
        float note = glide.note, previous = note;
        if constexpr (glides)
            for (int k = 0; k < 8; ++k)
            {
                previous = note;
                note = note + (glide.target - note) * glide.coefficient;
                glide.out[i + k] = note;
            }
        float walked = walk.value;
        if constexpr (walks)
            for (int k = 0; k < 8; ++k)
                walked += (walk.target - walked) * walk.coefficient;
        const double a = amp.stepBlock<8> (i), f = filter.stepBlock<8> (i);
        const double da = dcwA.stepBlock<8> (i), db = dcwB.stepBlock<8> (i);
        const float p1 = pair1.stepBlock<16> (2 * i), p2 = pair2.stepBlock<16> (2 * i);
        if ((glides && ! (note != previous)) || ! amp.inside (a) || ! filter.inside (f) || ! dcwA.inside (da) || ! dcwB.inside (db)
            || ! pair1.inside (p1) || ! pair2.inside (p2))
            break;
        glide.note = note;
        walk.value = walked;
        amp.level = a;
        filter.level = f;
        dcwA.level = da;
        dcwB.level = db;
        pair1.level = p1;
        pair2.level = p2;
    }
    return i;
}
} // namespace

// The chunk ends where the note has died away.
QUARLOW_ENGINE_CLONES int Voice::renderEnvelopes (int numSamples) noexcept
{
    glideNotesAhead = 0;
    walkAheadSteps = 0;
    // What runs through the chunk's first samples steps side by side, where more than one chain
    // runs; each then goes on alone from where they stopped.
    int from = 0;
    const bool glides = glideNote + (targetNote - glideNote) * glideCoefficient != glideNote;
    const bool ampRuns = ampEnvelope.isRunning(), filterRuns = filterEnvelope.isRunning();
    const bool dcwARuns = dcwEnvelopeA.isRunning(), dcwBRuns = dcwEnvelopeB.isRunning();
    const bool pair1Runs = pairDcwEnvelopes[0].isRunning(), pair2Runs = pairDcwEnvelopes[1].isRunning();
    // The walk steps ahead where the chunk is likely to rest (its first sample still decides)
    // and its hold lasts the chunk.
    WalkLane walk {};
    bool walks = false;
    if (flags.controlReuse && flags.controlsResting && numSamples >= 8)
    {
        walkAhead = smoothRandom;
        const auto hold = walkAhead.holdGlide();
        walk = { hold.value, hold.target, hold.coefficient };
        walks = hold.stepsLeft >= numSamples;
    }
    if (flags.controlReuse && numSamples >= 8 && glides + walks + ampRuns + filterRuns + dcwARuns + dcwBRuns + pair1Runs + pair2Runs >= 2)
    {
        const auto lane = [] (bool runs, const auto& envelope, float* out) noexcept
        {
            using Lane = RunLane<std::decay_t<decltype (envelope.run().level)>>;
            return runs ? Lane::of (envelope, out) : Lane { 0, 0, 1, std::numeric_limits<decltype (Lane::level)>::infinity(), out };
        };
        GlideLane glide { glideNote, targetNote, glideCoefficient, glidePitches.data() };
        auto amp = lane (ampRuns, ampEnvelope, ampEnvelopeValues.data());
        auto filter = lane (filterRuns, filterEnvelope, filterEnvelopeValues.data());
        auto dcwA = lane (dcwARuns, dcwEnvelopeA, dcwEnvelopeValuesA.data());
        auto dcwB = lane (dcwBRuns, dcwEnvelopeB, dcwEnvelopeValuesB.data());
        auto pair1 = lane (pair1Runs, pairDcwEnvelopes[0], pairDcwLevels[0].data());
        auto pair2 = lane (pair2Runs, pairDcwEnvelopes[1], pairDcwLevels[1].data());
        const auto step = [&] (auto glidesHere, auto walksHere) noexcept QUARLOW_INLINE_LAMBDA
        {
            return stepChainsSideBySide<decltype (glidesHere)::value, decltype (walksHere)::value> (numSamples, glide, walk, amp, filter, dcwA,
                                                                                                    dcwB, pair1, pair2);
        };
        using Yes = std::true_type;
        using No = std::false_type;
        from = glides ? (walks ? step (Yes {}, Yes {}) : step (Yes {}, No {})) : (walks ? step (No {}, Yes {}) : step (No {}, No {}));
        if (walks && from > 0)
        {
            walkAhead.takeGlide (walk.value, from);
            walkAheadSteps = from;
        }
        if (glides && from > 0)
        {
            glideNotesAhead = from;
            glideNoteAhead = glide.note;
        }
        if (ampRuns)
            ampEnvelope.takeRunLevel (amp.level);
        if (filterRuns)
            filterEnvelope.takeRunLevel (filter.level);
        if (dcwARuns)
            dcwEnvelopeA.takeRunLevel (dcwA.level);
        if (dcwBRuns)
            dcwEnvelopeB.takeRunLevel (dcwB.level);
        if (pair1Runs)
            pairDcwEnvelopes[0].takeRunLevel (pair1.level);
        if (pair2Runs)
            pairDcwEnvelopes[1].takeRunLevel (pair2.level);
    }
    const auto start = [from] (bool ran) noexcept { return ran ? from : 0; };
    numSamples = ampEnvelope.renderFrom (ampEnvelopeValues.data(), start (ampRuns), numSamples, true);
    filterEnvelope.renderFrom (filterEnvelopeValues.data(), start (filterRuns), numSamples, false);
    // These two are only sources of the matrix: unheard, only their last value is taken
    // (for the display), and they step on without writing the others.
    if (! flags.controlReuse || matrix.listensTo (sourceDcwEnvOsc1))
        dcwEnvelopeA.renderFrom (dcwEnvelopeValuesA.data(), start (dcwARuns), numSamples, false);
    else
        dcwEnvelopeA.advanceFrom (dcwEnvelopeValuesA.data(), start (dcwARuns), numSamples);
    if (! flags.controlReuse || matrix.listensTo (sourceDcwEnvOsc2))
        dcwEnvelopeB.renderFrom (dcwEnvelopeValuesB.data(), start (dcwBRuns), numSamples, false);
    else
        dcwEnvelopeB.advanceFrom (dcwEnvelopeValuesB.data(), start (dcwBRuns), numSamples);
    pairDcwEnvelopes[0].renderFrom (pairDcwLevels[0].data(), 2 * start (pair1Runs), 2 * numSamples, false);
    pairDcwEnvelopes[1].renderFrom (pairDcwLevels[1].data(), 2 * start (pair2Runs), 2 * numSamples, false);
    return numSamples;
}

void Voice::publishLiveValues() noexcept
{
    // What the last control sample of the chunk used: the display reads at its own pace.
    sourceValues[sourceBeatPhase] = std::sin (voice_control_math::twoPiF * beatPhaseOfSample);
    for (int s = 0; s < numModSources; ++s)
        liveValues.set (s, sourceValues[(std::size_t) s]);
    for (int slot = 0; slot < ModMatrix::numSlots; ++slot)
        liveValues.set (LiveModulationValues::firstSlot + slot, modulation.slotSums[(std::size_t) slot]);
    liveValues.set (LiveModulationValues::filterEnvelope, liveFilterEnvelope);
}

void Voice::pushModFxAndPostEq (float rate, float depth, float notchHz, int at) noexcept
{
    // A unit that is off takes nothing but its switch: switched on, it takes every value in
    // that same sample. The smoothers advance either way.
    // The setters are idempotent: values equal to the last ones pushed are skipped. A unit
    // switched off forgets them, so that it takes them all again when switched on. The switches
    // only change between chunks, so they go to the units at once.
    const float feedback = std::clamp (smoothers.next (S::modFxFeedback), 0.0f, 0.95f);
    const float mix = std::clamp (smoothers.next (S::modFxMix), 0.0f, 1.0f);
    for (auto& fx : modFx)
        fx.setEnabled (modFxOn);
    const std::array<float, 5> fxValues { static_cast<float> (modFxModeChoice), rate, depth, feedback, mix };
    bool fxMoved = false;
    if (! modFxOn)
        caches.pushedModFx.fill (std::numeric_limits<float>::quiet_NaN());
    else if (fxValues != caches.pushedModFx)
    {
        caches.pushedModFx = fxValues;
        fxMoved = true;
    }

    const float tilt = std::clamp (smoothers.next (S::postEqTilt), -12.0f, 12.0f);
    const float notchDepth = std::clamp (smoothers.next (S::postEqNotchDepth), 0.0f, 1.0f);
    for (auto& eq : postEqs)
        eq.setEnabled (postEqOn);
    const std::array<float, 3> eqValues { tilt, notchHz, notchDepth };
    bool eqMoved = false;
    if (! postEqOn)
        caches.pushedPostEq.fill (std::numeric_limits<float>::quiet_NaN());
    else if (eqValues != caches.pushedPostEq)
    {
        caches.pushedPostEq = eqValues;
        eqMoved = true;
    }

    if (at > 0 && (fxMoved || eqMoved))
    {
        effectChanges[(std::size_t) numEffectChanges++] = { at, fxMoved, eqMoved, fxValues, eqValues };
        return;
    }
    if (fxMoved)
        applyModFxSettings (fxValues);
    if (eqMoved)
        applyPostEqSettings (eqValues);
}

void Voice::applyModFxSettings (const std::array<float, 5>& values) noexcept
{
    for (auto& fx : modFx)
    {
        fx.setMode (static_cast<int> (values[0]));
        fx.setRate (values[1]);
        fx.setDepth (values[2]);
        fx.setFeedback (values[3]);
        fx.setMix (values[4]);
    }
}

void Voice::applyPostEqSettings (const std::array<float, 3>& values) noexcept
{
    for (auto& eq : postEqs)
    {
        eq.setTilt (values[0]);
        eq.setNotchFrequency (values[1]);
        eq.setNotchDepth (values[2]);
    }
}

void Voice::pushTailParameters() noexcept
{
    const float rate = std::clamp (smoothers.next (S::modFxRate), 0.05f, 8.0f);
    const float depth = std::clamp (smoothers.next (S::modFxDepth), 0.0f, 1.0f);
    const float notch = std::clamp (smoothers.next (S::postEqNotchHz), 50.0f, 12000.0f);
    pushModFxAndPostEq (rate, depth, notch, -1);
}
} // namespace quarlow::dsp
