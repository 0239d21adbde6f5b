#pragma once

#include "dsp/drive/CharacterStage.h"
#include "dsp/drive/DriveShaper.h"
#include "dsp/drive/MultibandDrive.h"
#include "dsp/effects/ModFx.h"
#include "dsp/effects/PostEq.h"
#include "dsp/envelopes/Envelope.h"
#include "dsp/envelopes/EnvelopeParameterCache.h"
#include "dsp/envelopes/FloatAdsr.h"
#include "dsp/filter/HalfBandDecimator.h"
#include "dsp/filter/OnePoleHighPass.h"
#include "dsp/filter/VoiceFilter.h"
#include "dsp/modulation/HeldRandomWalk.h"
#include "dsp/modulation/Lfo.h"
#include "dsp/modulation/LiveModulationValues.h"
#include "dsp/modulation/ModMatrix.h"
#include "dsp/oscillators/NoiseGenerator.h"
#include "dsp/oscillators/PdOscillator.h"
#include "dsp/oscillators/SubOscillator.h"
#include "dsp/oscillators/WhiteNoiseLanes.h"
#include "dsp/parameters/VoiceParameterSource.h"
#include "RampFromStart.h"
#include "RoutingSwitch.h"
#include "VoiceCaches.h"
#include "VoiceControlGroups.h"
#include "VoiceParameters.h"
#include "VoiceSmoothers.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quarlow::dsp
{
// The one monophonic stereo voice. Sources, character, filter, drive, feedback and multiband
// drive run at twice the host rate through a 2x oversampler; envelopes, LFO, modulation,
// the modulation effect, the post equaliser and the output stage run at the host rate.
// Everything it needs on the audio thread is allocated in prepare.
class Voice
{
public:
    explicit Voice (VoiceParameterSource& source);

    // Message thread (never concurrent with rendering): rates, buffers, parameter binding.
    void prepare (double sampleRate, int maxBlockSize);

    // Audio thread from here on.
    void render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    // Renders up to numSamples (at most one chunk) and returns how many it rendered: fewer where
    // the voice falls silent, none when it is silent already.
    int renderChunk (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;

    void noteOn (int note, float velocity, bool legato) noexcept;
    void noteOff() noexcept;
    void reset() noexcept;
    void updateGlideCoefficient() noexcept;

    void applyDiscreteSettingsAtNoteOn() noexcept;
    void updateDiscreteSettings() noexcept;
    void updateSmoothedTargets() noexcept;
    void updateMatrixSnapshot() noexcept { matrix.updateSnapshot(); }
    void updateEnvelopeParameters() noexcept;
    void updateLfoRate (float modulatedRate, float knobRate, float phaseOffsetDegrees) noexcept;

    // Performance inputs from the engine: bend in semitones (audio thread), wheel and pressure
    // 0..1 (stored atomically, read once per block), tempo in BPM.
    void setPitchBend (float semitones) noexcept { pitchBendSemitones = semitones; }
    void setModWheel (float value) noexcept { modWheel.exchange (value); }
    void setChannelPressure (float value) noexcept { channelPressure.exchange (value); }
    void setTempo (float bpm) noexcept { tempo = bpm; }
    // The level of every diode curve of the voice (main drive and multiband bands) and of the
    // diode's automatic make-up: a per-sound setting, applied from the next sample on.
    void setDiodeLevel (DiodeLevel level) noexcept;
    DiodeLevel getDiodeLevel() const noexcept { return diodeLevel; }
    // The four macro values (0..1) as latched for the coming block.
    void setMacroValues (const std::array<float, 4>& values) noexcept { macroValues = values; }
    float getPitchBend() const noexcept { return pitchBendSemitones; }
    float getModWheel() const noexcept { return modWheel.load (std::memory_order_relaxed); }
    float getChannelPressure() const noexcept { return channelPressure.load (std::memory_order_relaxed); }
    float getTempo() const noexcept { return tempo; }

    int getCurrentNote() const noexcept { return currentNote; }
    bool isActive() const noexcept { return ampEnvelope.isActive(); }
    bool hasEffectTail() const noexcept;
    // How late the voice's sound comes out, to the nearest sample: the delay of the decimator at
    // the low frequencies where the fundamentals lie (flat there). Nothing else in the path
    // delays it as a whole: the sources start at the note's own sample, the amplitude follows
    // the envelope at the host rate. 0 before prepare.
    int getLatencySamples() const noexcept { return static_cast<int> (std::lround (decimator.groupDelay (0.0))); }
    const LiveModulationValues& getLiveModulationValues() const noexcept { return liveValues; }

    // How often a chunk produced a non-finite sample and the voice was reset to recover; any
    // thread may read it (the editor's timer may report it).
    std::uint32_t getNonFiniteResetCount() const noexcept { return nonFiniteResets.load (std::memory_order_relaxed); }

    // Test seam: with false, every control setting is worked out anew on every sample and the
    // LFO's value always, as if something moved all the time, and a silent oscillator or a
    // character stage switched off steps on every sample rather than later. The sound must
    // not change.
    void setControlReuseForTesting (bool shouldReuse) noexcept { flags.controlReuse = shouldReuse; }

    // Test seam: plants a value in the feedback path's state, as a fault anywhere in the voice
    // would, so that the recovery from non-finite samples can be exercised.
    void plantFeedbackStateForTesting (float value) noexcept { feedbackSignals.fill (value); }

    // Inspection for tests and displays.
    struct NoteState
    {
        int currentNote;
        float targetNote, glideNote, glideCoefficient, velocity, key, noteRandom;
        float filterVelocityScale, driveVelocityScale, ampVelocityScale;
    };
    NoteState getNoteState() const noexcept;
    double getSampleRate() const noexcept { return baseRate; }
    int getChunkSize() const noexcept { return chunkSize; }
    const VoiceSmoothers& getSmoothers() const noexcept { return smoothers; }
    const ModMatrix& getMatrix() const noexcept { return matrix; }
    const Lfo& getLfo() const noexcept { return lfo; }
    const PdOscillator& getOscillator (int index) const noexcept { return oscillators[(std::size_t) index]; }
    const SubOscillator& getSub (int side) const noexcept { return subs[(std::size_t) side]; }
    const DriveShaper& getDriveShaper (int set, int side) const noexcept;
    const VoiceFilter& getFilter (int set, int side) const noexcept;
    const ModFx& getModFx (int side) const noexcept { return modFx[(std::size_t) side]; }
    const RoutingSwitch& getDrivePosition() const noexcept { return drivePosition; }
    const Envelope& getAmpEnvelope() const noexcept { return ampEnvelope; }
    const Envelope& getFilterEnvelope() const noexcept { return filterEnvelope; }
    float getDriftHoldSamples() const noexcept { return static_cast<float> (drift.getHoldLength()); }
    float getSmoothRandomHoldSamples() const noexcept { return static_cast<float> (smoothRandom.getHoldLength()); }
    float getBeatPhase() const noexcept { return beatPhase; }
    float getEnvelopeTimeModulation (int index) const noexcept { return envelopeTimeModulation[(std::size_t) index]; }

    Voice (const Voice&) = delete;
    Voice& operator= (const Voice&) = delete;

private:
    enum Side { left = 0, right = 1 };
    enum OscIndex { osc1Left = 0, osc1Right = 1, osc2Left = 2, osc2Right = 3 };

    // One filter and one drive per side; two sets exist so that a drive-position change can
    // run the old and the new order side by side and fade between them.
    struct FilterDriveSet
    {
        std::array<DriveShaper, 2> drives;
        std::array<VoiceFilter, 2> filters;
    };

    // What the control loop hands each oversampled sub-sample.
    struct SubSampleControls
    {
        bool ringMode = false;
        float osc1Gain = 0.0f, osc2Gain = 0.0f, subGain = 0.0f;
        float preNoiseGain = 0.0f;
        float subSend = 0.0f;    // drive share of the current sub routing
        float subSendOld = 0.0f; // drive share of the old routing, while it fades
        float feedbackGain = 0.0f, toneCoefficient = 1.0f;
        float filterAmount = 1.0f, driveMix = 1.0f, driveOutputGain = 1.0f;
    };

    // Prepare and note helpers.
    void wireSyncPartners() noexcept;
    void bindParameters();
    void applyWaves() noexcept;
    void applyEnvelopeSettings (bool onlyChanged) noexcept;
    void restartLfo() noexcept;
    void snapSmoothers() noexcept;
    FilterDriveSet& currentSet() noexcept { return sets[(std::size_t) currentSetIndex]; }
    FilterDriveSet& nextSet() noexcept { return sets[(std::size_t) (1 - currentSetIndex)]; }
    void exchangeSetsAndClearNext() noexcept;

    // Render helpers.
    void beginControlChunk (int numSamples) noexcept;
    // The chunk's control samples, each followed by its two sub-samples.
    void renderControlSamples (int numSamples, float* upLeft, float* upRight) noexcept;
    // knownForm: the chunk's sub-sample form (VoiceChunkFlags::SubSampleForm) where the caller
    // has picked it once for a run of samples, -1 to pick it per sample.
    template <bool resting, int knownForm = -1>
    __attribute__ ((always_inline)) void renderControlSample (int i, float* upLeft, float* upRight) noexcept;
    // The envelopes over the chunk (cut short where the amplitude envelope falls idle, as the
    // chunk is), with the glide's first notes and the smooth random walk (see walkAhead) stepped
    // beside them; returns the chunk's length.
    int renderEnvelopes (int numSamples) noexcept;
    // The glide over the chunk and its pitch in hertz per sample, into glidePitches.
    __attribute__ ((always_inline)) void renderGlidePitches (int numSamples) noexcept;
    // The lean form's frequencies and beat phase, worked out ahead (see renderControlSamples).
    __attribute__ ((always_inline)) void renderRestingPitches (int numSamples) noexcept;
    __attribute__ ((always_inline)) void advanceBeatPhase (float step) noexcept;
    // The steps of a control sample, in order (see VoiceControlSample.cpp).
    struct ControlInputs
    {
        float filterEnv, amp, wheel, aftertouch, dcwA, dcwB, rateKnob, lfoDepth, lfoValue, smoothRandom;
    };
    template <bool resting>
    __attribute__ ((always_inline)) ControlInputs readControlInputs (int i) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void takeModulation (int i, const ControlInputs& inputs) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setOscillatorPitches (int i) noexcept;
    __attribute__ ((always_inline)) void takePitchesAhead (std::size_t at) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setOscillatorShapes (int i) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setDriveControls (int i) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setFilterControls (int i, float filterEnv) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setEffectControls (int i) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void setAmpAndLfoOffsets (int i, const ControlInputs& inputs) noexcept;
    template <bool resting>
    __attribute__ ((always_inline)) void renderPostNoise (int i) noexcept;
    // Whether a group's settings are worked out on sample i: on the chunk's first, and on every
    // sample while the group moves; never in the lean form.
    template <bool resting>
    __attribute__ ((always_inline)) bool refreshes (VoiceControlGroup group, int i) const noexcept
    {
        return ! resting && (i == 0 || flags.groupMoving[(std::size_t) group]);
    }
    // A loop smoother's next value; a resting one gives its target without stepping.
    template <bool resting>
    __attribute__ ((always_inline)) float smoothedControl (VoiceSmoothers::Linear id) noexcept
    {
        return resting || flags.loopSmoothersResting ? smoothers[id].getTargetValue() : smoothers.next (id);
    }
    // The amplitude envelope's value of sample i after velocity and curve.
    float curvedAmp (int i) const noexcept
    {
        const float amp = ampEnvelopeValues[(std::size_t) i] * ampVelocityScale;
        if (ampCurve == 1)
            return amp > 0.0f ? std::pow (amp, 0.4f) : 0.0f;
        return ampCurve == 2 ? amp * amp * amp : amp;
    }
    void refreshPitchControls() noexcept;
    void refreshBeatControls() noexcept;
    void refreshShapeControls() noexcept;
    void refreshLevelControls() noexcept;
    void refreshDriveControls() noexcept;
    void refreshFilterControls() noexcept;
    void refreshCutoffModulation() noexcept;
    void refreshMultibandControls() noexcept;
    void refreshOutputControls() noexcept;
    void refreshNoiseControls() noexcept;
    void refreshFeedbackControls() noexcept;
    void refreshEnvelopeTimeControls() noexcept;
    void pushMultiband (bool refresh) noexcept;
    // The cutoff, resonance, phaser mix, notch depth and spread into the filters that take them.
    void pushFilterControls (const std::array<float, 5>& filterControls) noexcept;
    // Only the filters that run take the filter settings: the set waiting for a drive-position
    // fade takes them when it begins, and the right side, while the sides agree, takes the left
    // one's filter when they part. A voice working everything out tells every filter.
    bool rightFiltersRun() const noexcept { return ! flags.controlReuse || ! flags.sidesLockstep; }
    bool nextFilterSetRuns() const noexcept { return ! flags.controlReuse || drivePosition.remaining >= 1; }
    void runPendingMultiband() noexcept;
    // The two sub-samples of host sample hostIndex; character: how the character stages run (see
    // flags.characterDeferred); foldPairs: a main drive may be steady on the fold curve, and both
    // sides' drives then run as one pair where they can (checked per sample in that loop only, so
    // that other sounds' loop carries neither the check nor the pair's code).
    template <CharacterForm character, bool foldPairs>
    void renderSubSamplePair (float* upLeft, float* upRight, int hostIndex) noexcept;
    void leaveSourceLockstep (bool& lockstep, int leftIndex) noexcept;
    // An oscillator silent and out of sync steps on in one run of pairs: when the chunk ends,
    // when it is heard again, and before another takes its state.
    void skipLater (int index, float secondDcwLevel) noexcept;
    void catchUpSkipped (int index) noexcept;
    void catchUpAllSkipped() noexcept;
    // A resting chunk's oscillators, rendered ahead of its control loop from sample 1 on where
    // they can be (out of sync, plain waves of one cosine, a lockstep that holds), and the silent
    // ones' pairs queued: the loop then only takes their values (takeSourcesAhead, in the no-sync
    // form of renderSourcePair). With them the sub's samples and clean shares, samples 1 on, where
    // it can run ahead (see flags.subsAhead).
    void renderSourcesAhead (int numSamples) noexcept;
    // The same for a chunk that does not rest but in which
    // nothing the oscillators and the sub take moves but their frequencies, where those can be
    // worked out ahead: into restingPitches, as the lean form's (see VoiceSourcesAhead.cpp).
    // Whether they were.
    bool movingPitchesAhead (int numSamples) noexcept;
    // The left side's mix of sources rendered ahead, in lanes: the sides in lockstep and the
    // pair's tests ruled out for the chunk.
    void renderMixAhead (int numSamples) noexcept;
    // Whether the lean loop's agreeing pairs can run after it (VoiceAgreeingPairsAfterLoop.cpp):
    // the sides agreeing all loop, the steady ladder, a drive that passes or is steady on the soft
    // curve and stands, no multiband drive.
    bool pairsCanFollowLoop (int numSamples) noexcept;
    // What such a loop's sample takes for the pairs that follow it.
    __attribute__ ((always_inline)) void takeAgreeingPairInputs (int hostIndex) noexcept;
    void takeSourcePairAhead (int hostIndex) noexcept;
    void renderAgreeingPairsAfterLoop (int numSamples, float* upLeft, float* upRight) noexcept;
    template <int position, bool softDrive>
    void runAgreeingPairs (int numSamples, float* upLeft, float* upRight) noexcept;
    // The lean loop's form for pairs after it, beside VoiceChunkFlags::SubSampleForm's.
    static constexpr int pairsAfterLoopForm = 100;
    template <typename Source>
    void eachSource (Source& source, bool heard1, bool heard2, std::array<float, 2>& o1L, std::array<float, 2>& o1R,
                     std::array<float, 2>& o2L, std::array<float, 2>& o2R) const noexcept;
    void takeSourcesAhead (int hostIndex, bool heard1, bool heard2, std::array<float, 2>& o1L, std::array<float, 2>& o1R,
                           std::array<float, 2>& o2L, std::array<float, 2>& o2R) noexcept;
    void settleCharacterInputs() noexcept;
    void finishLockstep() noexcept;

    // What both sides of a sub-sample share: the sub's drive share, where the feedback
    // re-enters, and the drive-position fade.
    struct SideShares
    {
        float driveShare = 0.0f, w = 0.0f;
        bool fading = false;
        float ca = 1.0f, sa = 0.0f;
    };
    // One value per side; with one side rendered (the sides in lockstep) only the left is used.
    using SideValues = std::array<float, 2>;
    // What the sources give the sides in each of the two sub-samples of a host sample.
    struct SourcePair
    {
        std::array<SideValues, 2> mix, sub;
    };
    void renderSourcePair (SourcePair& out, int hostIndex) noexcept;
    void takeSubPair (SourcePair& out, int hostIndex) noexcept;
    // Both sub-samples of a pair with the sides in lockstep, steady shares, no noise heard and the
    // feedback resting at zero.
    template <CharacterForm character, bool foldPairs>
    void renderAgreeingPair (float* upLeft, float* upRight, int hostIndex, const SourcePair& sources) noexcept;
    // steady: no routing fades, the shares are the settings'; character: see renderSubSamplePair.
    template <bool steady, CharacterForm character, bool foldPairs>
    __attribute__ ((always_inline)) void renderSideSample (float* upLeft, float* upRight, int index, const SideValues& mix, const SideValues& sub) noexcept;
    template <std::size_t numSides, CharacterForm character, bool foldPairs>
    void renderSides (const SideValues& mix, const SideValues& noiseValue, const SideValues& sub, const SideShares& shares,
                      SideValues& out) noexcept;
    bool sidePathsMatch() const noexcept;
    bool sidesGetTheSameInputs() const noexcept;
    bool pairTestsHoldAhead (int numSamples) const noexcept;
    bool osc2PairAgreesAhead (int numSamples) const noexcept;
    void takeLockstepTests (int hostIndex) noexcept;
    void leaveSideLockstep() noexcept;
    // drivePasses: the caller knows the drives pass their input now, and that a later call
    // leaves their history as this one's would (the first sub-sample of a lean pair).
    template <std::size_t numSides, bool foldPairs, bool drivePasses = false>
    void filterAndDrive (FilterDriveSet& set, int position, const SideValues& u, SideValues& out) noexcept;
    int renderPostStage (int numSamples, bool tail) noexcept;
    // The steps of the post stage, in order (see VoiceAudioPath.cpp).
    struct MonoLowStep;
    __attribute__ ((always_inline)) float nextFadedGain (int i) noexcept;
    __attribute__ ((always_inline)) int renderTailPostStage (int numSamples, MonoLowStep& monoLow) noexcept;
    __attribute__ ((always_inline)) void renderPostSample (MonoLowStep& monoLow, float* outLeft, float* outRight, int i, float l,
                                                          float r) noexcept;
    __attribute__ ((always_inline)) void applyAmpGains (int numSamples) noexcept;
    __attribute__ ((always_inline)) bool postStagePasses() const noexcept;
    __attribute__ ((always_inline)) void foldFadeIntoGains (int numSamples) noexcept;
    __attribute__ ((always_inline)) void renderDecimatedPostStage (int numSamples, MonoLowStep& monoLow) noexcept;
    __attribute__ ((always_inline)) bool postStageIsMono (int numSamples) const noexcept;
    __attribute__ ((always_inline)) void renderMonoPostStage (int numSamples, MonoLowStep& monoLow) noexcept;
    __attribute__ ((always_inline)) void renderStereoPostStage (int numSamples, MonoLowStep& monoLow) noexcept;
    void pushTailParameters() noexcept;
    void publishLiveValues() noexcept;
    // at: the control sample whose settings these are; those of a sample after the chunk's first
    // wait in effectChanges for the post stage to reach it, the others go to the units at once.
    void pushModFxAndPostEq (float rate, float depth, float notchHz, int at) noexcept;
    void applyModFxSettings (const std::array<float, 5>& values) noexcept;
    void applyPostEqSettings (const std::array<float, 3>& values) noexcept;
    // The effects and the equalisers over the chunk, each taking the settings the control loop
    // worked out for a sample at that sample.
    __attribute__ ((always_inline)) void renderEffectStretches (float* samplesLeft, float* samplesRight, int numSamples) noexcept;
    __attribute__ ((always_inline)) void equaliseStretch (float* samplesLeft, float* samplesRight, int begin, int end) noexcept;
    bool addToOutput (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    void recoverFromNonFinite() noexcept;

    VoiceParameterSource& parameterSource;
    std::array<float, 4> macroValues {};

    std::array<PdOscillator, 4> oscillators;
    std::array<SubOscillator, 2> subs;
    std::array<OnePoleHighPass, 2> preFilterDcBlockers;
    std::array<OnePoleHighPass, 2> outputDcBlockers;
    OnePoleHighPass monoLowHighPass;
    std::array<NoiseGenerator, 2> noise;
    std::array<std::array<CharacterStage, 2>, 3> characterStages;
    // The last input of each of the first two stages and side while they wait
    // (flags.characterDeferred); a side in lockstep takes the other's when it leaves.
    std::array<std::array<float, 2>, 2> characterInputs {};
    std::array<OnePoleHighPass, 2> postNoiseHighPasses;
    std::array<OnePoleHighPass, 2> preNoiseHighPasses;
    // Within a chunk's control loop, white noise steps both sides at once here (the objects
    // above hold the states again after it).
    WhiteNoiseLanes noiseLanes;
    std::array<MultibandDrive, 2> multibandDrives;
    std::array<ModFx, 2> modFx;
    std::array<PostEq, 2> postEqs;
    // The effects' settings as the control loop worked them out on a sample after the chunk's
    // first where they moved: they run at the host rate after the loop, and each sample must meet
    // its own sample's settings, whatever the length of the chunk.
    struct EffectSettingsChange
    {
        int at = 0;
        bool fxMoved = false, eqMoved = false;
        std::array<float, 5> fx {}; // mode, rate, depth, feedback, mix
        std::array<float, 3> eq {}; // tilt, notch frequency, notch depth
    };
    std::vector<EffectSettingsChange> effectChanges;
    int numEffectChanges = 0;
    std::array<FilterDriveSet, 2> sets;
    int currentSetIndex = 0;
    Envelope ampEnvelope, filterEnvelope, dcwEnvelopeA, dcwEnvelopeB;
    // The DCW envelopes the oscillators hear, one for each oscillator's stereo pair (osc 1's,
    // osc 2's) at the oversampled rate, and their levels over the chunk, rendered ahead of the
    // control loop: both oscillators of a pair always took the same envelope calls.
    std::array<FloatAdsr, 2> pairDcwEnvelopes;
    std::array<std::vector<float>, 2> pairDcwLevels;
    Lfo lfo;
    // The sub-samples are written straight into the decimator's buffer.
    HalfBandDecimator decimator;

    VoiceParameters parameters;
    VoiceSmoothers smoothers;
    ModMatrix matrix;
    ModMatrixResult modulation {};
    std::array<float, numModSources> sourceValues {};
    std::array<EnvelopeParameterCache, 4> envelopeCaches; // amp, filter, DCW A, DCW B

    RoutingSwitch drivePosition, subRouting, feedbackPosition;
    std::vector<float> ampGains, postNoiseLeft, postNoiseRight;
    // The four envelopes' values over the chunk, rendered ahead of the control loop: nothing
    // in the loop changes them.
    std::vector<float> ampEnvelopeValues, filterEnvelopeValues, dcwEnvelopeValuesA, dcwEnvelopeValuesB;
    // The glide's pitch in hertz over the chunk, worked out ahead of the control loop likewise.
    std::vector<float> glidePitches;
    // The lean form's oscillator, osc 2 pair and sub frequencies and beat steps over the chunk.
    std::array<std::vector<float>, 6> restingPitches; // and the drift factors
    int glideMovingSamples = 0; // how many of the chunk's first samples glide
    // Notes of the glide renderEnvelopes stepped into glidePitches, and the last of them.
    int glideNotesAhead = 0;
    float glideNoteAhead = 0.0f;
    // The smooth random walk stepped walkAheadSteps samples on from the chunk's start beside
    // them, for the resting form, which has the walk step on unread.
    HeldRandomWalk walkAhead { smoothRandomSeed };
    int walkAheadSteps = 0;
    bool restingPitchesStand = false; // the lean form's frequencies are sample 0's all chunk
    bool restingDriveStands = false; // the lean form's drive is as sample 0 pushed it
    // The multiband drive sits after the feedback tap, so nothing in the per-sample loop waits
    // on it: the sub-samples meet it in one pass per stretch of unchanged settings, where the
    // processor can overlap consecutive samples' curves. Until then the up-sampled block holds
    // them undriven, and these hold the clean sub shares still to be added.
    std::vector<float> postTermsLeft, postTermsRight;
    // The sub's sub-samples times its gain, worked out ahead (flags.subsAhead).
    std::vector<float> subsAheadValues;
    // The frequencies of each oscillator's pairs skipped and not yet stepped, and the DCW depth
    // and second DCW level of the last of them.
    std::array<std::vector<float>, 4> skippedFrequencies;
    std::array<int, 4> skippedPairs {};
    std::array<float, 4> skippedDepths {};
    std::array<float, 4> skippedDcwLevels {};
    // The oscillators' sub-samples rendered ahead (renderSourcesAhead), at twice the host index,
    // and which of them were.
    std::array<std::vector<float>, 4> aheadSources;
    std::array<bool, 4> sourceAhead {};
    // The left side's mix of a resting chunk's sources, all rendered ahead while the sides agree
    // (renderMixAhead), at twice the host index; mixAhead says it was.
    std::vector<float> mixAheadValues;
    bool mixAhead = false;
    // Each host sample's ladder coefficients, for pairs run after the lean loop.
    std::vector<VoiceFilter::LadderCoefficients> ladderCoefficientsAhead;
    // How renderSourcePair steps the oscillators: set at the chunk's start from their sync
    // switches (which change at note-on only), and by renderSourcesAhead for the resting loop.
    enum SourceForm : std::uint8_t { sourcesUnsynced, sourcesOneLeads, sourcesBothSynced, sourcesAhead };
    std::uint8_t sourceForm = sourcesUnsynced;
    int renderedSubSamples = 0, multibandDoneSubSamples = 0;
    juce::AudioBuffer<float> scratch;

    // Prepared values.
    double baseRate = 44100.0;
    double oversampledRate = 88200.0;
    int chunkSize = 0;
    int fadeLength = 1;

    // Note, glide and modulation state.
    int currentNote = -1;
    float targetNote = 0.0f, glideNote = 0.0f, glideCoefficient = 1.0f;
    float velocity = 1.0f, key = 0.5f;
    float filterVelocityScale = 1.0f, driveVelocityScale = 1.0f, ampVelocityScale = 1.0f;
    float noteRandom = 0.0f;
    juce::Random noteRandomGenerator { noteRandomSeed };
    HeldRandomWalk drift { driftSeed };
    HeldRandomWalk smoothRandom { smoothRandomSeed };
    float beatPhase = 0.0f;
    int fadeRemaining = 0;
    float lfoRateOffset = 0.0f, lfoDepthOffset = 0.0f;
    float osc2PhaseModulation = 0.0f;
    std::array<float, numEnvelopeTimeDestinations> envelopeTimeModulation {};
    std::array<float, 2> feedbackSignals {};

    // Per-chunk and per-sample values.
    DiodeLevel diodeLevel = DiodeLevel::matched;
    bool ringMode = false, detuneInHertz = false, clone = false, autoMakeup = false;
    bool modFxOn = false, postEqOn = false, multibandOn = false;
    int modFxModeChoice = 0;
    std::array<int, 3> multibandModeChoices {};
    SubSampleControls controls;
    float beatPhaseOfSample = 0.0f, liveFilterEnvelope = 0.0f;
    // The control groups' settings as last worked out (see VoiceControlGroups.h).
    struct GroupSettings
    {
        float bendRatio = 1.0f, beat = 0.0f, detuneHz = 0.0f, hertzSpread = 0.0f;
        float ratioA = 1.0f, ratioB = 1.0f, spreadBeat = 0.0f, r1 = 1.0f, r2 = 1.0f;
        float spreadFactor = 1.0f; // 1 - 2 x spread: the side shares of the beat
        float driftAmount = 0.0f;
        float osc1Dcw = 0.0f, osc2Dcw = 0.0f, morph = 0.0f, subDcw = 0.0f, width1 = 0.5f, width2 = 0.5f;
        float drive = 0.0f, driveGain = 1.0f;
        float cutoffBase = 20.0f, envScale = 0.0f, cutoffSum = 0.0f;
        float resonance = 0.0f, phaseMix = 0.0f, phaseNotch = 0.0f, phaseStereo = 0.0f;
        float multibandMix = 1.0f, lowCross = 200.0f, highCross = 2200.0f;
        std::array<float, 3> bandAmounts {};
        float outputGain = 1.0f, ampSet = 1.0f, ampFactor = 1.0f;
        float postNoiseGain = 0.0f;
    };
    GroupSettings held;
    // What the voice decides about each chunk, and what it keeps to skip work: every shortcut
    // and the invariant that keeps it exact is listed in VoiceCaches.h.
    VoiceChunkFlags flags;
    VoiceValueCaches caches;
    int lastSampleOfChunk = 0; // where the chunk really ends: sooner when the note dies away in it
    // What a chunk's set-up takes once, though it moves sample by sample (the character amount
    // while it glides; the envelope set-up's smoothed filter times and envelope-time modulation),
    // is taken every latchInterval samples of the voice's own clock, the samples it rendered since
    // its reset, and chunks end there while it moves: where the host's blocks end cannot matter.
    static constexpr int latchInterval = 64;
    std::int64_t voiceClock = 0;
    // The envelopes' set-up was taken at a latch point while its inputs moved: it holds until the
    // next one even where they come to rest before it, as they may at any sample.
    bool envelopeSetupLatched = false;
    // A note's own sources (velocity, key, its random value) reach the envelopes' times through
    // the matrix, which takes them on the note's first sample: where a route joins them, the
    // chunk a note starts in ends after that sample and the next chunk sets the times.
    bool noteStartedSinceChunk = false;
    bool envelopeTimesFollowNote = false;
    // The latched smoothers (the character amount, the filter envelope's times), stepped over
    // each chunk from where their ramps began.
    static constexpr int numLatchedRamps = 5;
    std::array<RampFromStart<VoiceSmoothers::LinearValue>, numLatchedRamps> latchedRamps;
    // The destinations a route moves within the chunk (ModMatrix::movingDestinations).
    std::uint64_t chunkMovingDestinations = 0;
    int ampCurve = 0;
    bool reeseLock = false;

    // Performance inputs.
    float pitchBendSemitones = 0.0f;
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> channelPressure { 0.0f };
    float tempo = 120.0f;

    LiveModulationValues liveValues;
    std::atomic<std::uint32_t> nonFiniteResets { 0 };

    static constexpr juce::int64 driftSeed = 0x5a0d1234;
    static constexpr juce::int64 noteRandomSeed = 0x51a7e11;
    static constexpr juce::int64 smoothRandomSeed = 0x5a771ce;
};
} // namespace quarlow::dsp
