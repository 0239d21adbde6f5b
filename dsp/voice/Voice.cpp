// Construction, preparation, discrete settings, envelope and LFO set-up of the voice.
#include "Voice.h"

#include "dsp/envelopes/EnvelopeModulation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarlow::dsp
{
namespace
{
using P = VoiceParam;

// The sides start from different seeds so that left and right noise are not the same sequence.
constexpr std::uint32_t leftNoiseSeed = 0xa1b2c3d4u;
constexpr std::uint32_t rightNoiseSeed = 0xd4c3b2a1u;

// Envelope-time modulation in octaves beyond this changes nothing audible (8 s x 2^20 is three
// months) but could overflow a time to infinity.
constexpr float maxEnvelopeOctaves = 20.0f;

// Reads one envelope's group of amounts, starting at the pointer it is given. The cap holds in
// both directions: 30 octaves becomes 20, a factor of about a million, and -30 becomes -20.
EnvelopeModulation envelopeModulation (const float* amounts) noexcept
{
    auto m = EnvelopeModulation::fromAmounts (amounts);
    m.attackOctaves = std::clamp (m.attackOctaves, -maxEnvelopeOctaves, maxEnvelopeOctaves);
    m.decayOctaves = std::clamp (m.decayOctaves, -maxEnvelopeOctaves, maxEnvelopeOctaves);
    m.releaseOctaves = std::clamp (m.releaseOctaves, -maxEnvelopeOctaves, maxEnvelopeOctaves);
    return m;
}
} // namespace

// Keeps a reference to the source, which must outlive the voice because prepare binds through it.
// Rates, buffers and parameter bindings wait for prepare.
Voice::Voice (VoiceParameterSource& source)
    : parameterSource (source)
{
    wireSyncPartners();
    for (auto& n : noise)
        n.state = 0xc0ffee13u;
    liveValues.clear();
}

// Each oscillator's partner is the other oscillator on the same side, wired both ways; the
// syncEnabled switches decide at note-on which links count. The pointers lead into this object's
// own array, so a copied voice would still point at the original's oscillators.
void Voice::wireSyncPartners() noexcept
{
    oscillators[osc1Left].syncMaster = &oscillators[osc2Left];
    oscillators[osc1Right].syncMaster = &oscillators[osc2Right];
    oscillators[osc2Left].syncMaster = &oscillators[osc1Left];
    oscillators[osc2Right].syncMaster = &oscillators[osc1Right];
}

void Voice::prepare (double sampleRate, int maxBlockSize)
{
    // A zero, negative, infinite or NaN rate falls back to 44100, so the lengths and coefficients
    // below are worked out from a usable number.
    const double sr = sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0;
    const double os = 2.0 * sr;
    // Five milliseconds in oversampled samples: at 44100 Hz, 88200 x 0.005 gives 441. At least
    // one, because RoutingSwitch::angle divides by the length.
    const int fadeSamples = std::max (1, static_cast<int> (os * 0.005 + 0.5));
    const int blockSize = std::max (maxBlockSize, 64);

    baseRate = sr;
    oversampledRate = os;

    for (auto& osc : oscillators)
        osc.setSampleRate (os);
    for (auto& envelope : pairDcwEnvelopes)
    {
        // Stage rates re-derived at the new rate, also for a note that sounds across the change.
        envelope.setSampleRate (os);
        envelope.setParameters (envelope.getParameters());
    }
    for (auto& sub : subs)
        sub.prepare (os);

    drift.prepare (sr, 0.22, 0.035);
    // Reseeding makes the random note values repeat the same sequence after every prepare.
    noteRandomGenerator.setSeed (noteRandomSeed);
    noteRandom = 0.0f;
    smoothRandom.prepare (sr, 0.125, 0.05);
    beatPhase = 0.0f;

    for (auto& set : sets)
    {
        for (auto& shaper : set.drives)
            shaper.prepare (os);
        for (auto& filter : set.filters)
            filter.prepare (os);
    }

    for (auto& pair : characterStages)
        for (auto& stage : pair)
            stage.reset();

    for (auto& mbd : multibandDrives)
        mbd.prepare (os);

    for (auto& fx : modFx)
        fx.prepare (sr);
    modFx[left].setPhaseOffset (0.0f);
    // The right side runs pi/2, a quarter turn, from the left.
    modFx[right].setPhaseOffset (1.5707964f);

    for (auto& eq : postEqs)
        eq.prepare (sr);

    // A running fade is dropped, since its count belongs to the old length. Going from 96 kHz to
    // 44.1 kHz, 960 samples left over a length of 441 would make the fade's angle negative.
    for (auto* routing : { &drivePosition, &subRouting, &feedbackPosition })
    {
        routing->length = fadeSamples;
        routing->remaining = 0;
    }

    noise[left].prepare (sr, leftNoiseSeed);
    noise[right].prepare (sr, rightNoiseSeed);

    // Each high-pass gets its own present cutoff back, so a new rate keeps the setting. The
    // post-noise pair runs at the host rate, the pre-noise pair at the oversampled one, where its
    // signal joins the sub-samples.
    for (auto& hp : postNoiseHighPasses)
        hp.prepare (sr, hp.cutoff);
    for (auto& hp : preNoiseHighPasses)
        hp.prepare (os, hp.cutoff);
    for (auto& dc : preFilterDcBlockers)
        dc.prepare (os, 15.0f);
    for (auto& dc : outputDcBlockers)
        dc.prepare (sr, 10.0f);
    monoLowHighPass.prepare (sr, 120.0f);

    // These four step once per host sample, unlike the pair DCW envelopes above, which take the
    // oversampled rate.
    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcwEnvelopeA, &dcwEnvelopeB })
        envelope->setSampleRate (sr);

    lfo.prepare (sr);

    decimator.prepare (blockSize);

    // One value per host sample here; the buffers sized 2 * blockSize hold one per oversampled
    // sub-sample. Sizing them all now keeps allocation off the audio thread.
    for (auto* vector : { &ampGains, &postNoiseLeft, &postNoiseRight, &ampEnvelopeValues, &filterEnvelopeValues, &dcwEnvelopeValuesA,
                          &dcwEnvelopeValuesB, &glidePitches, &restingPitches[0], &restingPitches[1], &restingPitches[2],
                          &restingPitches[3], &restingPitches[4], &restingPitches[5] })
        vector->assign (static_cast<std::size_t> (blockSize), 0.0f);
    for (auto* vector : { &pairDcwLevels[0], &pairDcwLevels[1] })
        vector->assign (static_cast<std::size_t> (2 * blockSize), 0.0f);
    // Room for a last vector of four running past the chunk's end.
    for (auto* vector : { &postTermsLeft, &postTermsRight, &subsAheadValues })
        vector->assign (static_cast<std::size_t> (2 * blockSize + 4), 0.0f);
    for (auto& vector : skippedFrequencies)
        vector.assign (static_cast<std::size_t> (blockSize), 0.0f);
    for (auto& vector : aheadSources)
        vector.assign (static_cast<std::size_t> (2 * blockSize), 0.0f);
    mixAheadValues.assign (static_cast<std::size_t> (2 * blockSize), 0.0f);
    ladderCoefficientsAhead.assign (static_cast<std::size_t> (blockSize), {});
    effectChanges.assign (static_cast<std::size_t> (blockSize), {});
    // Queued effect changes and skipped oscillator pairs belong to the rendering before this call,
    // so both queues start empty.
    numEffectChanges = 0;
    skippedPairs = {};

    // Three milliseconds at the host rate: 44100 x 0.003 + 0.5 truncates to 132 samples.
    fadeLength = std::max (1, static_cast<int> (sr * 0.003 + 0.5));
    fadeRemaining = 0;

    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != blockSize)
        scratch.setSize (2, blockSize, false, true, true);
    scratch.clear();
    chunkSize = blockSize;

    // Must come before the smoother targets and the matrix snapshot below, which read the
    // parameters bound here.
    bindParameters();

    // Targets are set before the jump, so the first chunk starts on the present settings instead
    // of ramping towards them.
    smoothers.prepare (sr);
    updateSmoothedTargets();
    updateMatrixSnapshot();
    smoothers.jumpToTargets();

    // Forget what was worked out before this call, so that the LFO update below runs in full even
    // if its inputs are unchanged. It gets the knob's rate as the modulated rate too, as no
    // modulation has been applied yet.
    caches.lastRateKnob = -1.0f;
    caches.lfoInputsValid = false;
    caches.lastNoiseHighPass = -1.0f;
    caches.lastFeedbackTone = -1.0f;
    updateLfoRate (smoothers.current (VoiceSmoothers::lfo1Rate),
                   smoothers.current (VoiceSmoothers::lfo1Rate),
                   smoothers.current (VoiceSmoothers::lfo1Phase));
}

void Voice::bindParameters()
{
    parameters.bindSingles (parameterSource);
    matrix.bind (parameterSource);
    parameters.bindEnvelopesAndLfo (parameterSource);
}

bool Voice::hasEffectTail() const noexcept
{
    // Either side alone keeps the tail alive; 1.0e-5 is -100 dB relative to a level of 1.0.
    return modFx[left].getTailLevel() > 1.0e-5f || modFx[right].getTailLevel() > 1.0e-5f;
}

// The set index is relative: 0 is the current set, 1 the other one. With currentSetIndex at 1, set
// 1 gives (1 + 1) & 1 = 0. The side is not range-checked.
const DriveShaper& Voice::getDriveShaper (int set, int side) const noexcept
{
    return sets[(std::size_t) ((currentSetIndex + set) & 1)].drives[(std::size_t) side];
}

const VoiceFilter& Voice::getFilter (int set, int side) const noexcept
{
    return sets[(std::size_t) ((currentSetIndex + set) & 1)].filters[(std::size_t) side];
}

Voice::NoteState Voice::getNoteState() const noexcept
{
    // The values follow the declaration order of NoteState; as neighbouring fields are floats, a
    // swapped pair would still compile.
    return { currentNote, targetNote, glideNote, glideCoefficient, velocity, key, noteRandom,
             filterVelocityScale, driveVelocityScale, ampVelocityScale };
}

//==============================================================================
void Voice::updateSmoothedTargets() noexcept
{
    smoothers.updateTargets (parameters, getModWheel(), getChannelPressure(), pitchBendSemitones);
}

void Voice::snapSmoothers() noexcept
{
    // The targets are refreshed first, otherwise the smoothers would jump to those of an earlier
    // update.
    updateSmoothedTargets();
    smoothers.jumpToTargets();
}

//==============================================================================
void Voice::applyWaves() noexcept
{
    const int osc1Wave = parameters.choice (P::osc1Wave);
    // The relation is a stepped choice held as a float, so 1.5 separates step 1 from step 2. From
    // step 2 on, or with reeseLock on, osc 2 plays osc 1's wave and its own wave choice is
    // ignored.
    const bool followOsc1 = parameters.get (P::oscRelation) >= 1.5f || parameters.on (P::reeseLock);
    const int osc2Wave = followOsc1 ? osc1Wave : parameters.choice (P::osc2Wave);

    for (int i = 0; i < 4; ++i)
    {
        auto& osc = oscillators[(std::size_t) i];
        // Indices 0 and 1 are osc 1's sides, 2 and 3 osc 2's. Wave and gain are set together, so a
        // new wave does not play at the previous one's normalisation.
        const int wave = i < osc2Left ? osc1Wave : osc2Wave;
        osc.wave = static_cast<PdWave> (wave);
        osc.gain = getPdWaveNormalisationGain (wave);
    }

    const int subMode = parameters.choice (P::subMode);
    const int subWave = parameters.choice (P::subWave);
    for (auto& sub : subs)
    {
        sub.mode = subMode;
        sub.wave = static_cast<PdWave> (subWave);
        sub.gain = getPdWaveNormalisationGain (subWave);
    }
}

// Works out all four envelopes' modulated settings, then either sets every envelope (note-on) or
// just those whose settings differ from the cached ones (while a note sounds).
void Voice::applyEnvelopeSettings (bool onlyChanged) noexcept
{
    const bool cloneDcw = parameters.get (P::oscRelation) >= 1.5f;
    // Four amounts per envelope: DCW A from 0, DCW B from 4, amplitude from 8, filter from 12. The
    // caches use another order: amplitude, filter, DCW A, DCW B.
    const float* mods = envelopeTimeModulation.data();

    const auto dcwA = modulateEnvelope (VoiceParameters::readGroup (parameters.osc1DcwEnvelope), envelopeModulation (mods));
    // A cloned envelope takes osc 1's time modulation along with its settings, so the amounts at 4
    // to 7 go unused. reeseLock has no part in this choice, though it does make osc 2 follow osc
    // 1's wave.
    const auto dcwB = cloneDcw ? dcwA
                               : modulateEnvelope (VoiceParameters::readGroup (parameters.osc2DcwEnvelope), envelopeModulation (mods + 4));
    const auto amp = modulateEnvelope (VoiceParameters::readGroup (parameters.ampEnvelope), envelopeModulation (mods + 8));
    // The filter's stages come from the smoothers' current values, not the raw parameters, so a
    // moving knob reaches the envelope gradually.
    const juce::ADSR::Parameters filterBase { smoothers.current (VoiceSmoothers::filterAttack),
                                              smoothers.current (VoiceSmoothers::filterDecay),
                                              smoothers.current (VoiceSmoothers::filterSustain),
                                              smoothers.current (VoiceSmoothers::filterRelease) };
    const auto filter = modulateEnvelope (filterBase, envelopeModulation (mods + 12));

    // Keeps the cache in step and tells whether the envelope needs setting; the caller does the
    // setting. The full pass stores as well, so that the next partial pass compares with what
    // note-on really set.
    auto send = [onlyChanged] (EnvelopeParameterCache& cache, const juce::ADSR::Parameters& p) noexcept
    {
        if (! onlyChanged)
        {
            cache.store (p);
            return true;
        }
        return cache.update (p);
    };

    if (! onlyChanged)
    {
        // Note-on order: the DCW pair first, then amplitude, then filter.
        send (envelopeCaches[2], dcwA);
        pairDcwEnvelopes[0].setParameters (dcwA);
        dcwEnvelopeA.setParameters (dcwA);
        send (envelopeCaches[3], dcwB);
        pairDcwEnvelopes[1].setParameters (dcwB);
        dcwEnvelopeB.setParameters (dcwB);
        send (envelopeCaches[0], amp);
        ampEnvelope.setParameters (amp);
        send (envelopeCaches[1], filter);
        filterEnvelope.setParameters (filter);
        return;
    }

    if (send (envelopeCaches[0], amp))
        ampEnvelope.setParameters (amp);
    if (send (envelopeCaches[1], filter))
        filterEnvelope.setParameters (filter);
    // One cache serves both DCW A envelopes, host-rate and oversampled, so they must be set
    // together or they would drift apart.
    if (send (envelopeCaches[2], dcwA))
    {
        pairDcwEnvelopes[0].setParameters (dcwA);
        dcwEnvelopeA.setParameters (dcwA);
    }
    if (send (envelopeCaches[3], dcwB))
    {
        pairDcwEnvelopes[1].setParameters (dcwB);
        dcwEnvelopeB.setParameters (dcwB);
    }
}

void Voice::updateEnvelopeParameters() noexcept
{
    applyEnvelopeSettings (true);
}

void Voice::applyDiscreteSettingsAtNoteOn() noexcept
{
    applyWaves();
    applyEnvelopeSettings (false);

    // Sync is taken here and not in updateDiscreteSettings, so a switch flipped during a note
    // waits for the next note-on.
    const bool sync1 = parameters.on (P::syncOsc1);
    const bool sync2 = parameters.on (P::syncOsc2);
    oscillators[osc1Left].syncEnabled = oscillators[osc1Right].syncEnabled = sync1;
    oscillators[osc2Left].syncEnabled = oscillators[osc2Right].syncEnabled = sync2;

    const int driveMode = parameters.choice (P::driveMode);
    // The clamp keeps the cast within the four models: a stray 7 becomes 3.
    const auto filterModel = static_cast<FilterModel> (std::clamp (parameters.choice (P::filterModel), 0, 3));
    for (auto& set : sets)
    {
        for (auto& shaper : set.drives)
        {
            // Select first, then snap: the snap settles on the mode just chosen, so the note does
            // not begin inside a change of mode. Both sets get it, including the one waiting for a
            // drive-position fade.
            shaper.selectMode (driveMode);
            shaper.snapToCurrentMode();
        }
        for (auto& filter : set.filters)
        {
            filter.selectModel (filterModel);
            filter.snapToCurrentModel();
        }
    }

    const int colour = parameters.choice (P::noiseColour);
    for (auto& n : noise)
        n.setColour (colour);

    // Snapping also ends any routing fade left over from the previous note.
    drivePosition.snap (parameters.choice (P::drivePosition));
    subRouting.snap (parameters.choice (P::subRouting));
    feedbackPosition.snap (parameters.on (P::feedbackPosition) ? 1 : 0);
}

// The counterpart for a sounding note: modes, models and routings are selected without the snaps,
// and the envelopes and sync switches are left alone.
void Voice::updateDiscreteSettings() noexcept
{
    applyWaves();

    const int driveMode = parameters.choice (P::driveMode);
    const auto filterModel = static_cast<FilterModel> (std::clamp (parameters.choice (P::filterModel), 0, 3));
    for (auto& set : sets)
    {
        for (auto& shaper : set.drives)
            shaper.selectMode (driveMode);
        for (auto& filter : set.filters)
            filter.selectModel (filterModel);
    }

    const int colour = parameters.choice (P::noiseColour);
    for (auto& n : noise)
        n.setColour (colour);

    const int position = parameters.choice (P::drivePosition);
    // Example: set A runs order 0 and a change to 1 starts set B fading in. If 2 arrives before
    // the fade ends, the exchange makes B current and clears A; change then records 1 as old and 2
    // as current, matching B and A. The fading test must precede change, which starts a new fade
    // itself, and the exchange must precede the copying of filter settings, which depends on which
    // set is next.
    if (position != drivePosition.current)
    {
        // A change during a running fade: the set that already runs the newer order becomes
        // current, and the fade restarts from a cleared set.
        if (drivePosition.isFading())
            exchangeSetsAndClearNext();
        drivePosition.change (position);
        // The set fading in is only told the filter settings while it runs: it takes them now.
        for (std::size_t side = 0; side < 2; ++side)
            nextSet().filters[side].takeSettingsOf (currentSet().filters[side]);
    }

    // An unchanged value returns at once, so repeating these calls does not restart a fade.
    subRouting.change (parameters.choice (P::subRouting));
    feedbackPosition.change (parameters.on (P::feedbackPosition) ? 1 : 0);
}

void Voice::setDiodeLevel (DiodeLevel level) noexcept
{
    // A repeated level keeps the cached make-up. A real change ends by storing NaN there, which
    // compares unequal to every drive value, so no drive setting can match the stale entry.
    if (level == diodeLevel)
        return;
    diodeLevel = level;
    for (auto& set : sets)
        for (auto& shaper : set.drives)
            shaper.setDiodeLevel (level);
    for (auto& mbd : multibandDrives)
        mbd.setDiodeLevel (level);
    // The make-up was worked out for the other level: the next sample works it out again.
    caches.makeupDrive = std::numeric_limits<float>::quiet_NaN();
}

void Voice::exchangeSetsAndClearNext() noexcept
{
    // The flip comes first, so nextSet() now names the set that was current until here. Its
    // history is cleared so that old sound does not leak into the new fade; the caller then hands
    // it the filter settings.
    currentSetIndex = 1 - currentSetIndex;
    auto& cleared = nextSet();
    for (auto& shaper : cleared.drives)
        shaper.reset();
    for (auto& filter : cleared.filters)
        filter.reset();
}

//==============================================================================
void Voice::updateLfoRate (float modulatedRate, float knobRate, float phaseOffsetDegrees) noexcept
{
    // The range conversion costs a power; the knob rarely moves.
    if (knobRate != caches.lastRateKnob)
    {
        caches.lastRateKnob = knobRate;
        caches.lastRateKnobPosition = std::clamp (parameters.lfo1RateRange.convertTo0to1 (knobRate), 0.0f, 1.0f);
    }

    // The update is a pure function of these inputs and the tempo: a repeat changes nothing.
    const VoiceValueCaches::LfoInputs inputs { modulatedRate, caches.lastRateKnobPosition, phaseOffsetDegrees, lfo.getTempo(),
                             parameters.lfoShapeChoice(), parameters.lfoSyncChoice() };
    // The flag is needed because the stored inputs mean nothing before the first update. Tempo is
    // among the inputs, so a tempo change gets through even while the knobs stand still.
    if (caches.lfoInputsValid && inputs == caches.lastLfoInputs)
        return;
    caches.lastLfoInputs = inputs;
    caches.lfoInputsValid = true;

    // Shape and sync come from the stored inputs rather than a second read, so the LFO gets
    // exactly the values the next comparison will use.
    lfo.update (modulatedRate, caches.lastRateKnobPosition, phaseOffsetDegrees, inputs.shape, inputs.sync);
}

void Voice::restartLfo() noexcept
{
    lfo.reset();
}
} // namespace quarlow::dsp
