#pragma once

#include "CharacterStage.h"
#include "DriveShaper.h"
#include "Envelope.h"
#include "EnvelopeParameterCache.h"
#include "FloatAdsr.h"
#include "HalfBandDecimator.h"
#include "HeldRandomWalk.h"
#include "Lfo.h"
#include "LiveModulationValues.h"
#include "ModFx.h"
#include "ModMatrix.h"
#include "MultibandDrive.h"
#include "NoiseGenerator.h"
#include "OnePoleHighPass.h"
#include "PdOscillator.h"
#include "PostEq.h"
#include "RoutingSwitch.h"
#include "SubOscillator.h"
#include "VoiceControlGroups.h"
#include "VoiceFilter.h"
#include "VoiceParameterSource.h"
#include "VoiceParameters.h"
#include "VoiceSmoothers.h"
#include "WhiteNoiseLanes.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <atomic>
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
    // The four macro values (0..1) as latched for the coming block.
    void setMacroValues (const std::array<float, 4>& values) noexcept { macroValues = values; }
    float getPitchBend() const noexcept { return pitchBendSemitones; }
    float getModWheel() const noexcept { return modWheel.load (std::memory_order_relaxed); }
    float getChannelPressure() const noexcept { return channelPressure.load (std::memory_order_relaxed); }
    float getTempo() const noexcept { return tempo; }

    int getCurrentNote() const noexcept { return currentNote; }
    bool isActive() const noexcept { return ampEnvelope.isActive(); }
    bool hasEffectTail() const noexcept;
    int getLatencySamples() const noexcept { return static_cast<int> (oversampler.getLatencyInSamples()); }
    const LiveModulationValues& getLiveModulationValues() const noexcept { return liveValues; }

    // How often a chunk produced a non-finite sample and the voice was reset to recover; any
    // thread may read it (the editor's timer may report it).
    std::uint32_t getNonFiniteResetCount() const noexcept { return nonFiniteResets.load (std::memory_order_relaxed); }

    // Test seam: with false, every control setting is worked out anew on every sample and the
    // LFO's value always, as if something moved all the time, and a silent oscillator or a
    // character stage switched off steps on every sample rather than later. The sound must
    // not change.
    void setControlReuseForTesting (bool shouldReuse) noexcept { controlReuse = shouldReuse; }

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
    template <bool resting>
    __attribute__ ((always_inline)) void renderControlSample (int i, float* upLeft, float* upRight) noexcept;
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
    bool rightFiltersRun() const noexcept { return ! controlReuse || ! sidesLockstep; }
    bool nextFilterSetRuns() const noexcept { return ! controlReuse || drivePosition.remaining >= 1; }
    void runPendingMultiband() noexcept;
    // The two sub-samples of host sample hostIndex; shaped: the character stages run (see
    // characterDeferred).
    template <bool shaped>
    void renderSubSamplePair (float* upLeft, float* upRight, int hostIndex) noexcept;
    void leaveSourceLockstep (bool& lockstep, int leftIndex) noexcept;
    // An oscillator silent and out of sync steps on in one run of pairs: when the chunk ends,
    // when it is heard again, and before another takes its state.
    void skipLater (int index, float secondDcwLevel) noexcept;
    void catchUpSkipped (int index) noexcept;
    void catchUpAllSkipped() noexcept;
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
    // steady: no routing fades, the shares are the settings'; shaped: a character stage runs.
    template <bool steady, bool shaped>
    __attribute__ ((always_inline)) void renderSideSample (float* upLeft, float* upRight, int index, const SideValues& mix, const SideValues& sub) noexcept;
    template <std::size_t numSides, bool shaped>
    void renderSides (const SideValues& mix, const SideValues& noiseValue, const SideValues& sub, const SideShares& shares,
                      SideValues& out) noexcept;
    bool sidePathsMatch() const noexcept;
    bool sidesGetTheSameInputs() const noexcept;
    void leaveSideLockstep() noexcept;
    template <std::size_t numSides>
    void filterAndDrive (FilterDriveSet& set, int position, const SideValues& u, SideValues& out) noexcept;
    int renderPostStage (int numSamples, bool tail) noexcept;
    void pushTailParameters() noexcept;
    void publishLiveValues() noexcept;
    void pushModFxAndPostEq (float rate, float depth, float notchHz) noexcept;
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
    // With the first two stages off and no routing fade all chunk, each only passes its input and keeps the last
    // one: that waits here, for each stage and side (a side in lockstep takes the other's
    // state when it leaves).
    bool characterDeferred = false;
    std::array<std::array<float, 2>, 2> characterInputs {};
    std::array<OnePoleHighPass, 2> postNoiseHighPasses;
    std::array<OnePoleHighPass, 2> preNoiseHighPasses;
    // Within a chunk's control loop, white noise steps both sides at once here (the objects
    // above hold the states again after it).
    WhiteNoiseLanes noiseLanes;
    bool noiseInLanes = false;
    // Neither noise share is heard all chunk (both at zero gain, their group at rest): the
    // generators and high-passes wait where they are instead of stepping unheard. Decided on
    // the chunk's first sample, the same way whether or not the controls are reused.
    bool noiseGroupResting = false;
    bool noiseSilent = false;
    std::array<MultibandDrive, 2> multibandDrives;
    std::array<ModFx, 2> modFx;
    std::array<PostEq, 2> postEqs;
    std::array<FilterDriveSet, 2> sets;
    int currentSetIndex = 0;
    Envelope ampEnvelope, filterEnvelope, dcwEnvelopeA, dcwEnvelopeB;
    // The DCW envelopes the oscillators hear, one for each oscillator's stereo pair (osc 1's,
    // osc 2's) at the oversampled rate, and their levels over the chunk, rendered ahead of the
    // control loop: both oscillators of a pair always took the same envelope calls.
    std::array<FloatAdsr, 2> pairDcwEnvelopes;
    std::array<std::vector<float>, 2> pairDcwLevels;
    Lfo lfo;
    // The sub-samples are written straight into the decimator's buffer; the framework's
    // oversampler is kept for the latency it reports (its up-sampling filter would only
    // ever have run on silence).
    juce::dsp::Oversampling<float> oversampler { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false };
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
    // The multiband drive sits after the feedback tap, so nothing in the per-sample loop waits
    // on it: the sub-samples meet it in one pass per stretch of unchanged settings, where the
    // processor can overlap consecutive samples' curves. Until then the up-sampled block holds
    // them undriven, and these hold the clean sub shares still to be added.
    std::vector<float> postTermsLeft, postTermsRight;
    // The frequencies of each oscillator's pairs skipped and not yet stepped, and the DCW depth
    // and second DCW level of the last of them.
    std::array<std::vector<float>, 4> skippedFrequencies;
    std::array<int, 4> skippedPairs {};
    std::array<float, 4> skippedDepths {};
    std::array<float, 4> skippedDcwLevels {};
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
    bool ringMode = false, detuneInHertz = false, clone = false, autoMakeup = false;
    bool modFxOn = false, postEqOn = false, multibandOn = false;
    // Switched off with every smoother of theirs at rest: nothing in the chunk can change them,
    // so the per-sample pushes are skipped.
    bool multibandIdle = false, effectsIdle = false;
    // Source pairs whose right member was in the left one's state at the start of the chunk and
    // has had the same inputs since: only the left one runs, the right one catches up later.
    bool osc1Lockstep = false, osc2Lockstep = false, subLockstep = false;
    // The same for everything after the sources (character, DC blocker, filter, drive,
    // feedback, multiband drive): while both sides agree in state and get the same inputs, the
    // left side is rendered for both.
    bool sidesLockstep = false;
    // Whether sidesGetTheSameInputs can only answer as it did on the chunk's first sample: the
    // groups that write its inputs rest, and no source pair has left lockstep since.
    bool sideInputsHeld = false;
    int modFxModeChoice = 0;
    std::array<int, 3> multibandModeChoices {};
    SubSampleControls controls;
    float lastRateKnob = -1.0f, lastRateKnobPosition = 0.0f;
    struct LfoInputs
    {
        float rate, knobPosition, phaseOffset, tempo;
        int shape, sync;
        bool operator== (const LfoInputs& o) const noexcept
        {
            return rate == o.rate && knobPosition == o.knobPosition && phaseOffset == o.phaseOffset && tempo == o.tempo
                   && shape == o.shape && sync == o.sync;
        }
    };
    LfoInputs lastLfoInputs {};
    bool lfoInputsValid = false;
    float lastFeedbackTone = -1.0f;
    float lastNoiseHighPass = -1.0f;
    // exp2 only when its input moves: the settled glide pitch and the sub's ratio.
    float pitchCacheNote = -1000.0f, pitchCacheHz = 0.0f;
    // What the control loop last handed the shapers and filters, whose setters are idempotent:
    // a repeat is skipped. NaN forces the first push.
    float pushedDrive = std::numeric_limits<float>::quiet_NaN();
    // cutoff, reso, mix, notch, stereo; each is pushed on its own, so each starts as NaN.
    static constexpr float unpushed = std::numeric_limits<float>::quiet_NaN();
    std::array<float, 5> pushedFilterControls { unpushed, unpushed, unpushed, unpushed, unpushed };
    std::array<float, 9> pushedMultiband { std::numeric_limits<float>::quiet_NaN() }; // mix, crossovers, amounts, modes
    DriveMode multibandMainMode = DriveMode::soft; // the main drive's mode the band modes last followed
    std::array<float, 5> pushedModFx { std::numeric_limits<float>::quiet_NaN() };     // mode, rate, depth, feedback, mix
    std::array<float, 3> pushedPostEq { std::numeric_limits<float>::quiet_NaN() };    // tilt, notch frequency, notch depth
    float makeupDrive = std::numeric_limits<float>::quiet_NaN(), makeupGain = 1.0f;
    DriveMode makeupMode = DriveMode::soft;
    bool beatPhaseRouted = false;
    std::uint32_t heldModSources = 0; // a bit per ModSource that holds still over this chunk
    float beatPhaseOfSample = 0.0f, liveFilterEnvelope = 0.0f;
    // The control groups' settings as last worked out (see VoiceControlGroups.h), and which
    // groups move in this chunk and so are worked out on every sample.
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
    std::array<bool, numVoiceControlGroups> groupMoving {};
    bool controlReuse = true;
    bool matrixMoving = true;     // some route's source moves: the clone copies are redone
    bool cutoffRouteOnly = false; // of the filter group, only the cutoff destination moves
    bool lfoHeard = true;         // a slot listens to the LFO: its value is needed every sample
    bool lfoControlsHeld = false; // rate, phase and rate routes rest: one LFO update a chunk does
    bool lfoOffsetRoutesHeld = false; // no route on the LFO's rate or depth moves this chunk
    bool lfoOffsetsHeld = false;      // ... and none sets them: the offsets stand all chunk
    bool controlsResting = false;     // no group, route, LFO control or controller moves this chunk
    bool loopSmoothersResting = false; // the controllers' and the LFO's smoothers rest this chunk
    int lastControlIndex = 0;
    int lastSampleOfChunk = 0; // where the chunk really ends: sooner when the note dies away in it
    int ampCurve = 0;
    bool reeseLock = false;
    // exp2 of the cutoff modulation only when it moves.
    float cutoffCacheSemitones = 0.0f, cutoffCacheFactor = 1.0f;
    // exp2 of the detune only when it or the spread moves; NaN forces the first.
    float detuneRatioOctaves = std::numeric_limits<float>::quiet_NaN(), detuneRatioSpread = 0.0f;
    float detuneRatioA = 1.0f, detuneRatioB = 1.0f;
    int subRatioOctave = -1;
    float subRatioSemitone = 0.0f, subRatioFine = 0.0f, subRatio = 1.0f;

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
