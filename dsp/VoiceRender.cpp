// The render driver, the block set-up and the control work done once per host-rate sample.
#include "Voice.h"

#include "processor/QuarlowAudioProcessor.h"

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

constexpr float twoPiF = 6.2831855f;

// Pitch sums beyond ten octaves either way are far outside hearing; clamping them keeps the
// exponentials finite however many routes stack on pitch.
constexpr float maxPitchSemitones = 120.0f;

// Level destinations may boost past their knobs, but not without limit: stacked routes could
// otherwise overflow a gain to infinity.
constexpr float maxModulatedGain = 15.848932f; // +24 dB

// Example: -6 dB gives about 0.501. The floor returns an exact 0, which lets renderSubSample skip
// the waveform of a silent source.
float gainOfDecibels (float db) noexcept { return db <= -90.0f ? 0.0f : std::pow (10.0f, db * 0.05f); }

// A decibel sum multiplies only when it is not 0; at or below -90 dB it silences.
float decibelFactor (float db) noexcept { return db == 0.0f ? 1.0f : gainOfDecibels (db); }

// 12 semitones give 2, and the clamp bounds the ratio at 1024 upwards and 1/1024 downwards. The
// shortcut for 0 saves an exponential.
float semitoneRatio (float semitones) noexcept
{
    return semitones == 0.0f ? 1.0f : std::exp2 (std::clamp (semitones, -maxPitchSemitones, maxPitchSemitones) / 12.0f);
}

// Equal steps of s are equal ratios: 0 gives low, 1 gives high and 0.5 their geometric mean, about
// 632 for 20 to 20000. Both ends must be above 0.
float logMap (float s, float low, float high) noexcept
{
    return std::exp (std::log (low) + s * (std::log (high) - std::log (low)));
}
} // namespace

// Splits the request into pieces of at most chunkSize: with a chunk size of 32, 100 samples become
// 32, 32, 32 and 4. Each piece checks the voice again, so once it has ended without a tail the
// remaining pieces add nothing.
void Voice::render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    if (numSamples <= 0 || (! ampEnvelope.isActive() && ! hasEffectTail()))
        return;
    if (chunkSize <= 0)
        return;

    for (int done = 0; done < numSamples;)
    {
        const int length = std::min (chunkSize, numSamples - done);
        renderChunk (buffer, startSample + done, length);
        done += length;
    }
}

// Renders one chunk in a fixed order: settings and smoother targets, control samples with their
// sub-samples, decimation into scratch, post stage, then output. A voice whose amplitude envelope
// has ended but whose effects still ring skips everything between the settings and the post stage.
// The choice is made once at the start, so an envelope that ends midway still finishes its chunk
// as active.
void Voice::renderChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    const bool active = ampEnvelope.isActive();
    const bool tail = ! active && hasEffectTail();
    if ((! active && ! tail) || numSamples < 1 || chunkSize <= 0)
        return;
    numSamples = std::min (numSamples, chunkSize);

    updateDiscreteSettings();
    updateSmoothedTargets();

    if (! tail)
    {
        updateMatrixSnapshot();
        updateEnvelopeParameters();
        // Below 0 the last target, key and glide stay as they are.
        if (currentNote >= 0)
        {
            // Choice 2 means no shift, and each step is an octave: choice 3 moves note 60 to 72.
            // Results outside the MIDI range are clamped, so 120 plus 12 gives 127.
            const int shift = parameters.isBound (P::octave) ? 12 * (parameters.choice (P::octave) - 2) : 0;
            targetNote = static_cast<float> (std::clamp (currentNote + shift, 0, 127));
            key = targetNote / 127.0f;
            updateGlideCoefficient();
        }
    }

    // The comparison also fails for a NaN tempo, which then falls back to 120 like 0 or a negative
    // one.
    lfo.setTempo (tempo > 0.0f ? tempo : 120.0f);
    if (lfo.isSynced())
        lfo.updateSyncedIncrement();
    // The matrix offset is left out here; each control sample sets the rate again with it.
    updateLfoRate (smoothers.current (S::lfo1Rate), smoothers.current (S::lfo1Rate), smoothers.current (S::lfo1Phase));

    // These switches are read once and hold for the chunk. The idle flags below are derived from
    // them, so a switch that changed midway would leave its section skipped.
    ringMode = parameters.choice (P::mode) == 1;
    detuneInHertz = parameters.choice (P::detuneMode) != 0;
    clone = parameters.get (P::oscRelation) >= 1.5f;
    autoMakeup = parameters.on (P::driveAutoMakeup);
    modFxOn = parameters.on (P::modFxEnable);
    modFxModeChoice = parameters.choice (P::modFxMode);
    postEqOn = parameters.on (P::postEqEnable);
    multibandOn = parameters.on (P::mbdEnable);
    multibandModeChoices = { parameters.choice (P::mbdLowMode), parameters.choice (P::mbdMidMode), parameters.choice (P::mbdHighMode) };

    // The character amount moves in one step per chunk: the smoother skips all its samples and the
    // six stages take the value it lands on. An amount of 0.5 gives the first stage 0.7 and 0.14,
    // and later stages get less.
    const float c = smoothers[S::character].skip (numSamples);
    characterStages[0][left].setup (1.4f * c, 0.28f * c);
    characterStages[0][right].setup (1.4f * c, 0.28f * c);
    characterStages[1][left].setup (0.9f * c, 0.22f * c);
    characterStages[1][right].setup (0.9f * c, 0.22f * c);
    characterStages[2][left].setup (0.55f * c, 0.16f * c);
    characterStages[2][right].setup (0.55f * c, 0.16f * c);

    // In a tail nothing else writes scratch before the post stage reads it, so old samples would
    // otherwise sound again.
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
            sourceValues[(std::size_t) (sourceMacro1 + macro)] = processor.getMacroValue (macro);
        // A slot counts only if it also has an active target; otherwise nobody reads the sine.
        beatPhaseRouted = false;
        for (int slot = 0; slot < ModMatrix::numSlots; ++slot)
            beatPhaseRouted = beatPhaseRouted
                              || (matrix.getSlot (slot).source == sourceBeatPhase && matrix.getSlot (slot).numActiveTargets > 0);

        // The sources that hold still over the chunk: note values, block-latched macros, and
        // the controllers while their smoothers rest.
        const auto bit = [] (int source) noexcept { return std::uint32_t { 1 } << source; };
        // One bit per source, handed to the matrix when the chunk begins. A source may be listed
        // only if its value cannot change before the chunk ends.
        heldModSources = bit (sourceOff) | bit (sourceVelocity) | bit (sourceKey) | bit (sourceNoteRandom)
                         | bit (sourceMacro1) | bit (sourceMacro2) | bit (sourceMacro3) | bit (sourceMacro4);
        // Tested after updateSmoothedTargets, so a smoother that was given a new target there
        // counts as moving.
        if (! smoothers[S::modWheel].isSmoothing())
            heldModSources |= bit (sourceModWheel);
        if (! smoothers[S::pressure].isSmoothing())
            heldModSources |= bit (sourceAftertouch);

        osc1Lockstep = oscillators[osc1Left].hasSameStateAs (oscillators[osc1Right]);
        osc2Lockstep = oscillators[osc2Left].hasSameStateAs (oscillators[osc2Right]);
        subLockstep = subs[left].hasSameStateAs (subs[right]);
        sidesLockstep = sidePathsMatch();

        // A section may be skipped only when all its smoothers rest, because skipping it also
        // stops them from advancing and would freeze a glide halfway.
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
        multibandIdle = ! multibandOn
                        && resting ({ S::mbdMix, S::mbdLowAmount, S::mbdMidAmount, S::mbdHighAmount }, { S::mbdLowCross, S::mbdHighCross });
        if (multibandIdle)
        {
            for (auto& unit : multibandDrives)
                unit.setEnabled (false);
            // NaN compares unequal even to itself, so the first comparison after the idle time
            // fails and every value is pushed again.
            pushedMultiband.fill (std::numeric_limits<float>::quiet_NaN());
        }
        // The modulation effects and the post equalisers share one control section, so both must
        // be off and at rest before it can be skipped.
        effectsIdle = ! modFxOn && ! postEqOn
                      && resting ({ S::modFxRate, S::modFxDepth, S::modFxFeedback, S::modFxMix, S::postEqTilt, S::postEqNotchDepth },
                                  { S::postEqNotchHz });
        if (effectsIdle)
        {
            for (auto& fx : modFx)
                fx.setEnabled (false);
            pushedModFx.fill (std::numeric_limits<float>::quiet_NaN());
            for (auto& eq : postEqs)
                eq.setEnabled (false);
            pushedPostEq.fill (std::numeric_limits<float>::quiet_NaN());
        }

        // These hold two sub-samples per host sample: control sample i fills indices 2 * i and 2 *
        // i + 1.
        float* upLeft = decimator.getSubSamples (0);
        float* upRight = decimator.getSubSamples (1);
        for (int i = 0; i < numSamples; ++i)
            renderControlSample (i, upLeft, upRight);

        finishLockstep();
        publishLiveValues();
        // Needs every sub-sample of the chunk, and leaves the host-rate signal in scratch for the
        // post stage.
        decimator.process (scratch.getWritePointer (0), scratch.getWritePointer (1), numSamples);
    }

    renderPostStage (numSamples, tail);

    // The bad chunk is dropped whole, and the voice restarts from a clean state.
    if (! addToOutput (buffer, startSample, numSamples))
        recoverFromNonFinite();

    // No control sample advances these four, so they move by the whole chunk here, in a tail as
    // well.
    smoothers[S::filterAttack].skip (numSamples);
    smoothers[S::filterDecay].skip (numSamples);
    smoothers[S::filterSustain].skip (numSamples);
    smoothers[S::filterRelease].skip (numSamples);
}

// Works out all controls for one host sample, then renders its two sub-samples with them. The
// order is binding: sources come before the matrix, the matrix before every destination, and
// controls must be complete before renderSubSample. Most destinations take a base, either the
// knob's smoother or an abs route, then add the matrix sum and clamp the result.
void Voice::renderControlSample (int i, float* upLeft, float* upRight) noexcept
{
    // A reference, so it also sees what the matrix evaluation and the clone copies write further
    // down.
    const auto& m = modulation;
    // A smoother only advances when no abs route sets its destination in this sample.
    const auto modulated = [this, &m] (int destination, S::Linear smoother) noexcept
    {
        return m.isSet (destination) ? m.set (destination) : smoothers.next (smoother);
    };

    // 1. Glide.
    glideNote += (targetNote - glideNote) * glideCoefficient;

    // 2. Envelopes; the amplitude curve.
    const float filterEnv = filterEnvelope.getNextSample();
    // The velocity scale is applied before the curve, so the curve bends the velocity response
    // too.
    float amp = ampEnvelope.getNextSample() * ampVelocityScale;
    // Adding 0.5 rounds to the nearest choice; 0 keeps the envelope as it is.
    const int curve = static_cast<int> (parameters.get (P::ampEnvCurve) + 0.5f);
    // An exponent of 0.4 lifts quiet levels, 0.25 becoming about 0.57, while the cube lowers them,
    // 0.5 becoming 0.125. The test for above 0 keeps a negative base, which would give NaN, out of
    // the power.
    if (curve == 1)
        amp = amp > 0.0f ? std::pow (amp, 0.4f) : 0.0f;
    else if (curve == 2)
        amp = amp * amp * amp;

    // 3. Controllers, DCW source envelopes, LFO controls.
    const float wheel = smoothers.next (S::modWheel);
    const float aftertouch = smoothers.next (S::pressure);
    const float dcwA = dcwEnvelopeA.getNextSample();
    const float dcwB = dcwEnvelopeB.getNextSample();
    const float rateKnob = smoothers.next (S::lfo1Rate);
    const float lfoPhase = smoothers.next (S::lfo1Phase);

    // 4. LFO, with last sample's matrix offsets.
    updateLfoRate (std::clamp (rateKnob + lfoRateOffset, Lfo::minRate, Lfo::maxRate), rateKnob, lfoPhase);
    const float lfoDepth = std::clamp (smoothers.next (S::lfo1Depth) + lfoDepthOffset, 0.0f, 1.0f);
    // The depth is part of the source value, so every slot that listens to the LFO gets it already
    // scaled.
    const float lfoValue = lfo.process() * lfoDepth;

    // 5. Smooth random.
    const float smoothRandomValue = smoothRandom.step();

    // 6. Sources, matrix, live values.
    sourceValues[sourceOff] = 0.0f;
    sourceValues[sourceVelocity] = velocity;
    sourceValues[sourceKey] = key;
    sourceValues[sourceModWheel] = wheel;
    sourceValues[sourceAftertouch] = aftertouch;
    sourceValues[sourceLfo1] = lfoValue;
    sourceValues[sourceDcwEnvOsc1] = dcwA;
    sourceValues[sourceDcwEnvOsc2] = dcwB;
    sourceValues[sourceFilterEnv] = filterEnv;
    sourceValues[sourceAmpEnv] = amp;
    sourceValues[sourceNoteRandom] = noteRandom;
    sourceValues[sourceSmoothRandom] = smoothRandomValue;
    // Step 12 moves the phase on, so the value the matrix saw is kept for publishLiveValues.
    beatPhaseOfSample = beatPhase;
    if (beatPhaseRouted)
        sourceValues[sourceBeatPhase] = std::sin (twoPiF * beatPhase);

    // The first sample hands over the mask of held sources, which is valid for this chunk only;
    // the later samples build on it.
    if (i == 0)
        matrix.beginChunk (sourceValues, heldModSources, modulation);
    else
        matrix.evaluateInChunk (sourceValues, modulation);
    liveFilterEnvelope = filterEnv;

    // 7. Clone: osc 2 takes osc 1's results.
    if (clone)
    {
        // Done after the evaluation and before any destination is read, so all later steps see the
        // copies. Detune, detune in hertz and phase are not copied, so osc 2 can still differ
        // there.
        modulation.copy (destOsc2Dcw, destOsc1Dcw);
        modulation.copy (destOsc2PulseWidth, destOsc1PulseWidth);
        modulation.copy (destOsc2Level, destOsc1Level);
        modulation.copy (destOsc2Semitone, destOsc1Semitone);
        modulation.copy (destOsc2Fine, destOsc1Fine);
        for (int stage = 0; stage < 4; ++stage)
            modulation.copy (destOsc2DcwAttack + stage, destOsc1DcwAttack + stage);
    }

    // 8. Kept for the next note-on and the next envelope set-up.
    osc2PhaseModulation = m.sum (destOsc2Phase);
    // Relies on the envelope time destinations being numbered in one run from destOsc1DcwAttack.
    // In clone mode the osc 2 times are already osc 1's.
    for (int e = 0; e < numEnvelopeTimeDestinations; ++e)
        envelopeTimeModulation[(std::size_t) e] = m.sum (destOsc1DcwAttack + e);

    // 9. Pitch.
    const float bend = smoothers.next (S::pitchBend) + m.sum (destPitch);
    // The exponential is only needed while the note glides. Note 69 gives 440 Hz and note 81 gives
    // 880 Hz.
    if (glideNote != pitchCacheNote)
    {
        pitchCacheNote = glideNote;
        pitchCacheHz = 440.0f * std::exp2 ((glideNote - 69.0f) / 12.0f);
    }
    const float f0 = pitchCacheHz * semitoneRatio (bend);

    // 10. Spread and beat. An abs route sets them over their knobs' ranges.
    const float width = smoothers.next (S::stereoWidth);
    const float spreadBase = m.isSet (destReeseSpread) ? m.set (destReeseSpread) : smoothers.next (S::reeseSpread);
    const float spread = std::clamp (width + spreadBase + m.sum (destReeseSpread), 0.0f, 1.0f);
    // Turns the spread into the factor for the right side: 0 gives 1, so right moves with left;
    // 0.5 gives 0, so right stays at f0; 1 gives -1, so right mirrors left.
    const float s = 1.0f - 2.0f * spread;
    const float beatBase = m.isSet (destReeseBeat) ? 20.0f * m.set (destReeseBeat) : smoothers.next (S::reeseBeat);
    const float beat = std::clamp (beatBase + m.sum (destReeseBeat), 0.0f, 40.0f);

    // 11. The osc 2 pair, A left and B right. Both detune smoothers advance in either mode.
    const float detuneCents = (m.isSet (destOsc2Detune) ? 200.0f * m.set (destOsc2Detune) - 100.0f : smoothers.next (S::osc2Detune))
                              + m.sum (destOsc2Detune);
    const float detuneHz = (m.isSet (destOsc2DetuneHz) ? 40.0f * m.set (destOsc2DetuneHz) - 20.0f : smoothers.next (S::osc2DetuneHz))
                           + m.sum (destOsc2DetuneHz);
    float a, b;
    if (detuneInHertz)
    {
        // With f0 100 Hz, a detune of 1 Hz, a beat of 2 Hz and full spread, left runs at 103 Hz
        // and right at 97 Hz, 6 Hz apart at any pitch.
        a = f0 + detuneHz + beat;
        b = f0 + s * (detuneHz + beat);
    }
    else
    {
        // In cents the factor s scales the exponent, so at full spread the two detune ratios are
        // reciprocal. The beat is still added in hertz.
        const float octaves = detuneCents / 1200.0f;
        a = f0 * (octaves == 0.0f ? 1.0f : std::exp2 (octaves)) + beat;
        b = f0 * (octaves == 0.0f ? 1.0f : std::exp2 (s * octaves)) + s * beat;
    }

    // 12. Beat phase.
    beatPhase += std::abs (a - b) / static_cast<float> (baseRate);
    beatPhase -= std::floor (beatPhase);
    // Written as a negated range test because a NaN fails both comparisons and so also lands in
    // the reset to 0.
    if (! (beatPhase >= 0.0f && beatPhase < 1.0f))
        beatPhase = 0.0f;

    // 13. Drift.
    const float driftAmount = modulated (destDrift, S::oscDrift) + m.sum (destDrift);
    float driftFactor = 1.0f;
    // The drift generator steps only while the amount is above 0. At full amount a step value of 1
    // means 60 cents, a factor of about 1.035.
    if (driftAmount > 0.0f)
        driftFactor = std::exp2 (drift.step() * std::min (driftAmount, 1.0f) * 60.0f / 1200.0f);

    // 14, 15. Semitone ratios and oscillator frequencies.
    const float r1 = semitoneRatio (smoothers.next (S::osc1Semitones) + m.sum (destOsc1Semitone) + m.sum (destOsc1Fine));
    const float r2 = semitoneRatio (smoothers.next (S::osc2Semitones) + m.sum (destOsc2Semitone) + m.sum (destOsc2Fine));
    // Osc 1 is divided by the drift and osc 2 multiplied, so the two move in opposite directions
    // and their distance wanders by twice the drift.
    oscillators[osc1Left].frequency = oscillators[osc1Right].frequency = f0 * r1 / driftFactor;
    oscillators[osc2Left].frequency = a * r2 * driftFactor;
    oscillators[osc2Right].frequency = b * r2 * driftFactor;

    // 16. Sub.
    const int subOctave = parameters.choice (P::subOctave);
    const float subSemitone = parameters.get (P::subSemitone), subFine = parameters.get (P::subFine);
    // The ratio is worked out again only when one of its three settings changes.
    if (subOctave != subRatioOctave || subSemitone != subRatioSemitone || subFine != subRatioFine)
    {
        subRatioOctave = subOctave;
        subRatioSemitone = subSemitone;
        subRatioFine = subFine;
        subRatio = SubOscillator::pitchRatio (subOctave, subSemitone, subFine);
    }
    // The sub follows glide and bend through f0, but not detune, drift or the oscillators'
    // semitones.
    for (auto& sub : subs)
        sub.setFrequency (subRatio * f0);

    // 17. DCW depths; under lock osc 2 follows osc 1's smoothed depth.
    const bool lock = parameters.on (P::reeseLock);
    const float osc1Dcw = std::clamp (modulated (destOsc1Dcw, S::osc1DcwDepth) + m.sum (destOsc1Dcw), 0.0f, 1.0f);
    // An abs route wins over the lock. Under lock the osc 1 smoother is only read, since the line
    // for osc 1 has just advanced it if it was due; osc 1's matrix sum does not carry over.
    const float osc2DcwBase = m.isSet (destOsc2Dcw) ? m.set (destOsc2Dcw)
                                                    : (lock ? smoothers.current (S::osc1DcwDepth) : smoothers.next (S::osc2DcwDepth));
    const float osc2Dcw = std::clamp (osc2DcwBase + m.sum (destOsc2Dcw), 0.0f, 1.0f);
    oscillators[osc1Left].dcwDepth = oscillators[osc1Right].dcwDepth = osc1Dcw;
    oscillators[osc2Left].dcwDepth = oscillators[osc2Right].dcwDepth = osc2Dcw;

    // 18, 19. Morph and sub DCW.
    const float morph = std::clamp (modulated (destPdMorph, S::pdMorphAmount) + m.sum (destPdMorph), 0.0f, 1.0f);
    for (auto& osc : oscillators)
        osc.morph = morph;
    const float subDcw = std::clamp (modulated (destSubDcw, S::subDcwDepth) + m.sum (destSubDcw), 0.0f, 1.0f);
    for (auto& sub : subs)
        sub.amount = subDcw;

    // 20. Pulse widths; under lock osc 2 starts from osc 1's final width.
    const float width1Base = m.isSet (destOsc1PulseWidth) ? 0.05f + 0.9f * m.set (destOsc1PulseWidth) : smoothers.next (S::osc1PulseWidth);
    const float width1 = std::clamp (width1Base + m.sum (destOsc1PulseWidth), 0.05f, 0.95f);
    // Unlike the DCW depth, the locked width includes osc 1's modulation, so width1 must be final
    // by now. The sums of osc 2 come on top.
    const float width2Base = m.isSet (destOsc2PulseWidth) ? 0.05f + 0.9f * m.set (destOsc2PulseWidth)
                                                          : (lock ? width1 : smoothers.next (S::osc2PulseWidth));
    const float width2 = std::clamp (width2Base + m.sum (destOsc2PulseWidth), 0.05f, 0.95f);
    oscillators[osc1Left].pulseWidth = oscillators[osc1Right].pulseWidth = width1;
    oscillators[osc2Left].pulseWidth = oscillators[osc2Right].pulseWidth = width2;

    // 21. Levels as linear gains.
    const auto level = [this, &m] (int destination, S::Linear smoother, float setDbScale, float setDbOffset) noexcept
    {
        // The smoother already holds a linear gain, while an abs route is in decibels: with a
        // scale of 96 and an offset of -90, 0 is silence and 1 is +6 dB. Matrix sums are in
        // decibels and multiply, so a gain of 0.5 with a sum of +6 gives about 1.0.
        const float gain = m.isSet (destination) ? gainOfDecibels (setDbScale * m.set (destination) + setDbOffset)
                                                 : smoothers.next (smoother);
        return std::min (gain * decibelFactor (m.sum (destination)), maxModulatedGain);
    };
    controls.osc1Gain = level (destOsc1Level, S::osc1Level, 96.0f, -90.0f);
    controls.osc2Gain = level (destOsc2Level, S::osc2Level, 96.0f, -90.0f);
    // The sub's route ends at 0 dB, and values up to 0.25 are silent, since 120 * 0.25 - 120 =
    // -90.
    controls.subGain = level (destSubLevel, S::subLevel, 120.0f, -120.0f);
    controls.ringMode = ringMode;

    // 22. Drive. The make-up follows the drive the shaper really applies (at most 24 dB).
    const float driveBase = m.isSet (destDrive) ? 24.0f * m.set (destDrive) : smoothers.next (S::drive);
    // Velocity scales the base only; the matrix sum is added at full size.
    const float drive = std::clamp (driveBase * driveVelocityScale + m.sum (destDrive), 0.0f, DriveShaper::maxDriveDb);
    auto& current = currentSet();
    // The mode is compared as well, because the same drive needs a different make-up in another
    // mode.
    if (autoMakeup && (drive != makeupDrive || current.drives[left].getMode() != makeupMode))
    {
        makeupDrive = drive; // a power per sample only while the drive moves
        makeupMode = current.drives[left].getMode();
        makeupGain = DriveShaper::autoMakeupGain (makeupMode, drive);
    }
    const float makeup = autoMakeup ? makeupGain : 1.0f;
    controls.driveOutputGain = makeup * smoothers.next (S::driveGain);
    controls.driveMix = std::clamp (smoothers.next (S::driveMix), 0.0f, 1.0f);
    // The filter switch is a smoothed amount, so turning it fades the filter in or out in
    // filterAndDrive.
    controls.filterAmount = std::clamp (smoothers.next (S::filterEnabled), 0.0f, 1.0f);
    if (drive != pushedDrive) // the shapers' setter is idempotent: a repeat changes nothing
    {
        pushedDrive = drive;
        // Both sets take the drive, so the idle one already has the right value when a position
        // fade starts using it.
        for (auto& set : sets)
            for (auto& shaper : set.drives)
                shaper.setDrive (drive); // ignores moves under 0.001 dB
    }

    // 23. Filter.
    const float envAmount = m.isSet (destFilterEnv) ? 96.0f * m.set (destFilterEnv) - 48.0f : smoothers.next (S::filterEnvAmount);
    const float cutoffBase = m.isSet (destCutoff) ? logMap (m.set (destCutoff), 20.0f, 20000.0f) : smoothers.next (S::filterCutoff);
    // In semitones. Velocity scales the envelope amount but not the routed sum, and both follow
    // the envelope, while the cutoff sum acts directly. An amount of 24 at full velocity scale and
    // an envelope of 0.5 give 12, which takes 500 Hz to 1000 Hz.
    const float cutoffSemitones = (envAmount * filterVelocityScale + m.sum (destFilterEnv)) * filterEnv + m.sum (destCutoff);
    const float cutoff = std::clamp (cutoffBase * (cutoffSemitones == 0.0f ? 1.0f : std::exp2 (cutoffSemitones / 12.0f)), 20.0f, 20000.0f);
    const float resonance = std::clamp (modulated (destResonance, S::filterReso) + m.sum (destResonance), 0.0f, 1.0f);
    const float phaseMix = std::clamp (modulated (destPhaseMix, S::phaseMix) + m.sum (destPhaseMix), 0.0f, 1.0f);
    const float phaseNotch = std::clamp (modulated (destPhaseNotch, S::phaseNotch) + m.sum (destPhaseNotch), 0.0f, 1.0f);
    const float phaseStereo = std::clamp (smoothers.next (S::phaseStereo), 0.0f, 1.0f);
    // Every filter setter is idempotent, so values equal to the last ones pushed are skipped.
    const std::array<float, 5> filterControls { cutoff, resonance, phaseMix, phaseNotch, phaseStereo };
    if (filterControls != pushedFilterControls)
    {
        pushedFilterControls = filterControls;
        for (auto& set : sets)
        {
            for (int side = 0; side < 2; ++side)
            {
                auto& filter = set.filters[(std::size_t) side];
                filter.setCutoff (cutoff);
                filter.setResonance (resonance);
                filter.setPhaseMix (phaseMix);
                filter.setPhaseNotchDepth (phaseNotch);
                // The sides get opposite offsets, so phaseStereo 0 leaves them equal and larger
                // values pull them apart.
                const float offset = side == left ? -phaseStereo : phaseStereo;
                if (std::abs (filter.getPhaseSpread() - offset) >= 1.0e-5f)
                    filter.setPhaseSpread (offset);
            }
        }
    }

    // 24. Multiband drives.
    if (! multibandIdle)
    {
        // This section also runs with the drive switched off while its smoothers still move, so
        // that they reach their targets.
        const bool enabled = multibandOn;
        const float mix = std::clamp (smoothers.next (S::mbdMix), 0.0f, 1.0f);
        // The two clamps do not overlap, 600 being below 800, so the low crossover stays under the
        // high one whatever the knobs say.
        const float lowCross = std::clamp (smoothers.next (S::mbdLowCross), 60.0f, 600.0f);
        const float highCross = std::clamp (smoothers.next (S::mbdHighCross), 800.0f, 8000.0f);
        const auto amount = [&] (int destination, S::Linear smoother) noexcept
        {
            const float amountBase = m.isSet (destination) ? 24.0f * m.set (destination) : smoothers.next (smoother);
            return std::clamp (amountBase + m.sum (destination), 0.0f, 24.0f);
        };
        const float amounts[3] = { amount (destMbdLow, S::mbdLowAmount), amount (destMbdMid, S::mbdMidAmount),
                                   amount (destMbdHigh, S::mbdHighAmount) };
        for (auto& unit : multibandDrives)
            unit.setEnabled (enabled);
        if (! enabled)
            pushedMultiband.fill (std::numeric_limits<float>::quiet_NaN()); // switched on again, it takes every value
        else
        {
            // The main drive mode goes into each band's resolved mode, and the resolved modes are
            // compared below, so a band that follows the main mode is updated even if its own
            // choice did not move.
            const auto mainMode = current.drives[left].getMode();
            const int modes[3] = { static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[0], mainMode)),
                                   static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[1], mainMode)),
                                   static_cast<int> (MultibandDrive::resolveBandMode (multibandModeChoices[2], mainMode)) };
            // Every setter below is idempotent: values equal to the last ones pushed are skipped.
            const std::array<float, 9> values { mix, lowCross, highCross, amounts[0], amounts[1], amounts[2],
                                                static_cast<float> (modes[0]), static_cast<float> (modes[1]), static_cast<float> (modes[2]) };
            if (values != pushedMultiband)
            {
                pushedMultiband = values;
                for (auto& unit : multibandDrives)
                {
                    unit.setMix (mix);
                    unit.setCrossover (MultibandDrive::lowCrossoverPoint, lowCross);
                    unit.setCrossover (MultibandDrive::highCrossoverPoint, highCross);
                    for (int band = 0; band < MultibandDrive::numBands; ++band)
                    {
                        unit.setBandDrive (band, amounts[band]);
                        unit.setBandMode (band, modes[band]);
                    }
                }
            }
        }
    }

    // 25, 26. Modulation effects and post equalisers.
    if (! effectsIdle)
    {
        // The matrix sum is added in hertz here, on top of a base that an abs route sets on a
        // logarithmic scale.
        const float rate = std::clamp ((m.isSet (destModFxRate) ? logMap (m.set (destModFxRate), 0.05f, 8.0f) : smoothers.next (S::modFxRate))
                                           + m.sum (destModFxRate),
                                       0.05f, 8.0f);
        const float depth = std::clamp (modulated (destModFxDepth, S::modFxDepth) + m.sum (destModFxDepth), 0.0f, 1.0f);
        const float notchBase = m.isSet (destEqNotchHz) ? logMap (m.set (destEqNotchHz), 80.0f, 8000.0f) : smoothers.next (S::postEqNotchHz);
        const float notchSum = m.sum (destEqNotchHz);
        // For the notch the sum is in semitones and multiplies: +12 takes 1000 Hz to 2000 Hz. The
        // clamp is wider than the route's own 80 to 8000 Hz, so sums can move past those ends.
        const float notch = std::clamp (notchBase * (notchSum == 0.0f ? 1.0f : std::exp2 (notchSum / 12.0f)), 50.0f, 12000.0f);
        pushModFxAndPostEq (rate, depth, notch);
    }

    // 27. Amplitude of this sample.
    {
        // An abs route covers -60 to +6 dB, and without one the base is 0 dB. A routed 0 is thus
        // very quiet, a gain of 0.001, but not silent.
        const float outputDb = (m.isSet (destOutput) ? 66.0f * m.set (destOutput) - 60.0f : 0.0f) + m.sum (destOutput);
        const float outputGain = std::min (outputDb == 0.0f ? 1.0f : gainOfDecibels (outputDb), maxModulatedGain);
        const float ampSet = m.isSet (destAmp) ? m.set (destAmp) : 1.0f;
        // Stored for the post stage, which applies it after decimation to the voice and the
        // post-filter noise together.
        ampGains[(std::size_t) i] = outputGain * amp * ampSet * m.ampFactor;
    }

    // 28. LFO offsets for the next sample.
    lfoRateOffset = m.sum (destLfo1Rate) + (m.isSet (destLfo1Rate) ? logMap (m.set (destLfo1Rate), 0.05f, 20.0f) - rateKnob : 0.0f);
    lfoDepthOffset = m.sum (destLfo1Depth) + (m.isSet (destLfo1Depth) ? m.set (destLfo1Depth) - lfoDepth : 0.0f);

    // 29. Noise: the post-filter share now, the pre-filter share in the sub-samples.
    {
        // Splits the noise linearly: 0 sends all of it into the filter path, 1 all of it past
        // filter and drive, and 0.25 leaves three quarters in front.
        const float routing = std::clamp (smoothers.next (S::noiseRouting), 0.0f, 1.0f);
        const float noiseGain = level (destNoiseLevel, S::noiseLevel, 90.0f, -90.0f);
        const float highPass = smoothers.next (S::noiseHpf);
        // All four noise high-passes share one cutoff and are set only when it moves.
        if (highPass != lastNoiseHighPass)
        {
            lastNoiseHighPass = highPass;
            for (auto* hp : { &postNoiseHighPasses[0], &postNoiseHighPasses[1], &preNoiseHighPasses[0], &preNoiseHighPasses[1] })
                hp->setCutoff (highPass);
        }
        const float postGain = noiseGain * routing;
        postNoiseLeft[(std::size_t) i] = postNoiseHighPasses[left].process (noise[left].nextSample()) * postGain;
        postNoiseRight[(std::size_t) i] = postNoiseHighPasses[right].process (noise[right].nextSample()) * postGain;
        controls.preNoiseGain = (1.0f - routing) * noiseGain;
    }

    // 30. Sub send: the drive share of the present routing and of the one fading out.
    {
        const float send = std::clamp (smoothers.next (S::subDriveSend), 0.0f, 1.0f);
        // Routing 1 sends nothing to the drive, so renderSubSample gives the whole sub to the
        // clean share. Both values use the same send, so during a fade only the routing differs.
        controls.subSend = subRouting.current == 1 ? 0.0f : send;
        controls.subSendOld = subRouting.old == 1 ? 0.0f : send;
    }

    // 31. Feedback.
    controls.feedbackGain = std::clamp (modulated (destFeedback, S::feedbackAmount) + m.sum (destFeedback), 0.0f, 1.0f) * 0.35f;
    const float tone = smoothers.next (S::feedbackTone);
    if (tone != lastFeedbackTone)
    {
        lastFeedbackTone = tone;
        // A one-pole coefficient for the rate at which renderSubSample applies it, the oversampled
        // one: a tone of 1000 Hz at 96000 Hz gives about 0.063.
        controls.toneCoefficient = static_cast<float> (1.0 - std::exp (-twoPi * static_cast<double> (tone) / oversampledRate));
    }

    // 32. The two oversampled sub-samples.
    renderSubSample (upLeft, upRight, 2 * i);
    // Both sub-samples use the same controls; apart from the fades, nothing here is interpolated
    // between them.
    renderSubSample (upLeft, upRight, 2 * i + 1);
}

// Runs after the last control sample and publishes what that one left in sourceValues and
// modulation. The beat sine is worked out here in any case, because the control samples skip it
// when no slot listens.
void Voice::publishLiveValues() noexcept
{
    // What the last control sample of the chunk used: the display reads at its own pace.
    sourceValues[sourceBeatPhase] = std::sin (twoPiF * beatPhaseOfSample);
    for (int s = 0; s < numModSources; ++s)
        liveValues.set (s, sourceValues[(std::size_t) s]);
    for (int slot = 0; slot < ModMatrix::numSlots; ++slot)
        liveValues.set (LiveModulationValues::firstSlot + slot, modulation.slotSums[(std::size_t) slot]);
    liveValues.set (LiveModulationValues::filterEnvelope, liveFilterEnvelope);
}

// Shared by active chunks and tails. Rate, depth and notch arrive finished because matrix routes
// may shape them; the other four values come from their smoothers here, so this must run exactly
// once per sample or they would move at the wrong speed.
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
    // The mode travels as a float so that one comparison covers all five values.
    const std::array<float, 5> fxValues { static_cast<float> (modFxModeChoice), rate, depth, feedback, mix };
    if (! modFxOn)
    {
        pushedModFx.fill (std::numeric_limits<float>::quiet_NaN());
    }
    else if (fxValues != pushedModFx)
    {
        pushedModFx = fxValues;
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
        pushedPostEq.fill (std::numeric_limits<float>::quiet_NaN());
    }
    else if (eqValues != pushedPostEq)
    {
        pushedPostEq = eqValues;
        for (auto& eq : postEqs)
        {
            eq.setTilt (tilt);
            eq.setNotchFrequency (notchHz);
            eq.setNotchDepth (notchDepth);
        }
    }
}

// Takes the place of control section 25, 26 in a tail, once per sample from renderPostStage. The
// matrix does not run there, so rate, depth and notch follow their knobs alone, within the same
// limits.
void Voice::pushTailParameters() noexcept
{
    const float rate = std::clamp (smoothers.next (S::modFxRate), 0.05f, 8.0f);
    const float depth = std::clamp (smoothers.next (S::modFxDepth), 0.0f, 1.0f);
    const float notch = std::clamp (smoothers.next (S::postEqNotchHz), 50.0f, 12000.0f);
    pushModFxAndPostEq (rate, depth, notch);
}
} // namespace quarlow::dsp
