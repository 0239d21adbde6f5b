// The render driver, the block set-up and what the chunk hands the effects and the display.
#include "dsp/maths/EngineClones.h"
#include "Voice.h"

#include "VoiceControlMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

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
    const int requested = numSamples;

    updateDiscreteSettings();
    updateSmoothedTargets();

    if (! tail)
    {
        updateMatrixSnapshot();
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

    const auto characterAtStart = smoothers[S::character];
    const float c = smoothers[S::character].skip (numSamples);
    characterStages[0][left].setup (1.4f * c, 0.28f * c);
    characterStages[0][right].setup (1.4f * c, 0.28f * c);
    characterStages[1][left].setup (0.9f * c, 0.22f * c);
    characterStages[1][right].setup (0.9f * c, 0.22f * c);
    characterStages[2][left].setup (0.55f * c, 0.16f * c);
    characterStages[2][right].setup (0.55f * c, 0.16f * c);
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

        // The sources that hold still over the chunk: note values, block-latched macros, and
        // the controllers while their smoothers rest.
        const auto bit = [] (int source) noexcept { return std::uint32_t { 1 } << source; };
        flags.heldModSources = bit (sourceOff) | bit (sourceVelocity) | bit (sourceKey) | bit (sourceNoteRandom)
                         | bit (sourceMacro1) | bit (sourceMacro2) | bit (sourceMacro3) | bit (sourceMacro4);
        if (! smoothers[S::modWheel].isSmoothing())
            flags.heldModSources |= bit (sourceModWheel);
        if (! smoothers[S::pressure].isSmoothing())
            flags.heldModSources |= bit (sourceAftertouch);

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
        // The chunk ends where the note has died away.
        numSamples = ampEnvelope.render (ampEnvelopeValues.data(), numSamples, true);
        filterEnvelope.render (filterEnvelopeValues.data(), numSamples, false);
        // These two are only sources of the matrix: unheard, only their last value is taken
        // (for the display), and they step on without writing the others.
        if (! flags.controlReuse || matrix.listensTo (sourceDcwEnvOsc1))
            dcwEnvelopeA.render (dcwEnvelopeValuesA.data(), numSamples, false);
        else
            dcwEnvelopeA.advance (dcwEnvelopeValuesA.data(), numSamples);
        if (! flags.controlReuse || matrix.listensTo (sourceDcwEnvOsc2))
            dcwEnvelopeB.render (dcwEnvelopeValuesB.data(), numSamples, false);
        else
            dcwEnvelopeB.advance (dcwEnvelopeValuesB.data(), numSamples);
        for (std::size_t pair = 0; pair < 2; ++pair)
            pairDcwEnvelopes[pair].render (pairDcwLevels[pair].data(), 2 * numSamples, false);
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
    if (numSamples < requested) // the character smoother steps only as far as the chunk went
    {
        smoothers[S::character] = characterAtStart;
        smoothers[S::character].skip (numSamples);
    }

    if (! addToOutput (buffer, startSample, numSamples))
        recoverFromNonFinite();

    smoothers[S::filterAttack].skip (numSamples);
    smoothers[S::filterDecay].skip (numSamples);
    smoothers[S::filterSustain].skip (numSamples);
    smoothers[S::filterRelease].skip (numSamples);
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

void Voice::pushModFxAndPostEq (float rate, float depth, float notchHz) noexcept
{
    // A unit that is off takes nothing but its switch: switched on, it takes every value in
    // that same sample. The smoothers advance either way.
    // The setters are idempotent: values equal to the last ones pushed are skipped. A unit
    // switched off forgets them, so that it takes them all again when switched on.
    const float feedback = std::clamp (smoothers.next (S::modFxFeedback), 0.0f, 0.95f);
    const float mix = std::clamp (smoothers.next (S::modFxMix), 0.0f, 1.0f);
    for (auto& fx : modFx)
        fx.setEnabled (modFxOn);
    const std::array<float, 5> fxValues { static_cast<float> (modFxModeChoice), rate, depth, feedback, mix };
    if (! modFxOn)
    {
        caches.pushedModFx.fill (std::numeric_limits<float>::quiet_NaN());
    }
    else if (fxValues != caches.pushedModFx)
    {
        caches.pushedModFx = fxValues;
        for (auto& fx : modFx)
        {
            fx.setMode (modFxModeChoice);
            fx.setRate (rate);
            fx.setDepth (depth);
            fx.setFeedback (feedback);
            fx.setMix (mix);
        }
    }

    const float tilt = std::clamp (smoothers.next (S::postEqTilt), -12.0f, 12.0f);
    const float notchDepth = std::clamp (smoothers.next (S::postEqNotchDepth), 0.0f, 1.0f);
    for (auto& eq : postEqs)
        eq.setEnabled (postEqOn);
    const std::array<float, 3> eqValues { tilt, notchHz, notchDepth };
    if (! postEqOn)
    {
        caches.pushedPostEq.fill (std::numeric_limits<float>::quiet_NaN());
    }
    else if (eqValues != caches.pushedPostEq)
    {
        caches.pushedPostEq = eqValues;
        for (auto& eq : postEqs)
        {
            eq.setTilt (tilt);
            eq.setNotchFrequency (notchHz);
            eq.setNotchDepth (notchDepth);
        }
    }
}

void Voice::pushTailParameters() noexcept
{
    const float rate = std::clamp (smoothers.next (S::modFxRate), 0.05f, 8.0f);
    const float depth = std::clamp (smoothers.next (S::modFxDepth), 0.0f, 1.0f);
    const float notch = std::clamp (smoothers.next (S::postEqNotchHz), 50.0f, 12000.0f);
    pushModFxAndPostEq (rate, depth, notch);
}
} // namespace quarlow::dsp
