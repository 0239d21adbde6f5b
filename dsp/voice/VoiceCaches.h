#pragma once

#include "dsp/drive/DriveMode.h"
#include "VoiceControlGroups.h"

#include <array>
#include <cstdint>
#include <limits>

namespace quarlow::dsp
{
// Everything the voice keeps so that it can skip work without changing a sample: the decisions
// it takes about a chunk (VoiceChunkFlags) and the values it last worked out or handed on
// (VoiceValueCaches). Each entry says what it means, when it is set and what keeps it exact.
//
// The rule behind all of them: a shortcut may only skip work whose result is known to be the
// same as doing it. The voice's test seam (Voice::setControlReuseForTesting (false)) turns every
// shortcut off, so that everything is worked out on every sample; the sound must not change
// (tests/dsp/VoiceControlReuseTest.cpp compares the two to the bit).

// How a chunk's sub-sample loop runs the first two character stages: deferred (all off), each
// checking whether it is on, or all on on both sides (set once per chunk), without the checks.
enum class CharacterForm : std::uint8_t
{
    deferred,
    checked,
    on
};

// The chunk's decisions. Unless an entry says otherwise, it is set between chunks or on the
// chunk's first control sample (Voice::renderChunk, Voice::beginControlChunk) and holds all
// chunk: smoother targets, the matrix snapshot and the routing fades only change between chunks.
struct VoiceChunkFlags
{
    // Off only in tests: every flag below then takes its "work it all out" value.
    bool controlReuse = true;

    // --- The control loop (Voice::beginControlChunk) ---

    // A group moves when one of its smoothers is smoothing or a moving route reaches one of its
    // destinations (voiceControlGroupInputs): only a moving group is worked out after sample 0.
    // Exact because a group's settings are a pure function of those inputs.
    std::array<bool, numVoiceControlGroups> groupMoving {};
    // Some route's source moves: the matrix is evaluated on every sample and the clone copies
    // (osc 2 takes osc 1's results) are redone. Otherwise sample 0's result stands all chunk.
    bool matrixMoving = true;
    // Of the filter group only the cutoff destination moves (an LFO or envelope on the
    // cutoff): only the cutoff's modulation is worked out again.
    bool cutoffRouteOnly = false;
    // A slot listens to the LFO: its value is needed every sample. Otherwise it only advances,
    // and is evaluated on the chunk's last sample for the display.
    bool lfoHeard = true;
    // The LFO's rate and phase smoothers and the routes on its rate rest: the LFO's settings
    // from the second sample on repeat, so its update runs on the first two samples only.
    bool lfoControlsHeld = false;
    // No route on the LFO's rate or depth moves this chunk ...
    bool lfoOffsetRoutesHeld = false;
    // ... and (decided on sample 0) none sets them absolutely: the offsets stand all chunk.
    bool lfoOffsetsHeld = false;
    // The controllers' and the LFO's smoothers rest: a resting smoother's next value is its
    // target, taken without stepping it.
    bool loopSmoothersResting = false;
    // No group, route, LFO control or controller moves: after sample 0 the loop takes its lean
    // form (Voice::renderControlSample<true>), in which every refresh is known to be skipped.
    bool controlsResting = false;
    // The sources that hold still over the chunk, a bit per ModSource (the note's values, the
    // block-latched macros, resting controllers): the matrix takes them once.
    std::uint32_t heldModSources = 0;
    // A slot listens to the beat phase: its sine is worked out per sample only then.
    bool beatPhaseRouted = false;
    // Neither noise share can move this chunk (the noise group rests) ...
    bool noiseGroupResting = false;
    // ... and (decided on sample 0) both are at zero gain: the generators and high-passes wait
    // instead of stepping unheard. Decided the same way whether or not controls are reused.
    bool noiseSilent = false;
    // Both noise generators are white: within the control loop they step together in the
    // voice's noise lanes, which hold their states until the chunk ends.
    bool noiseInLanes = false;

    // --- Sources and sides (renderChunk; a flag ends early, never starts, within a chunk) ---

    // The right member of a source pair is in the left one's state and has had the same inputs
    // since the chunk began: only the left one runs, the right one takes its state when the pair
    // leaves lockstep (its inputs part) or the chunk ends (Voice::finishLockstep).
    bool osc1Lockstep = false, osc2Lockstep = false, subLockstep = false;
    // The same for everything after the sources (character, DC blocker, filter, drive, feedback,
    // multiband drive): while both sides agree in state and get the same inputs, the left side
    // is rendered for both.
    bool sidesLockstep = false;
    // The inputs that decide whether the sides get the same inputs are only written by resting
    // groups, and no source pair has left lockstep since sample 0: sample 0's answer stands.
    bool sideInputsHeld = false;
    // The same for the lean pair's other inputs (no noise heard, the feedback at zero gain and
    // resting at +0): its feedback and noise groups rest, and the lean pair leaves the signal be.
    bool agreeingPairsHeld = false;
    // In a resting chunk's lean loop (set for that loop only): no sync is on, osc 2's pair keeps
    // its lockstep to the chunk's end (or is out of it) and the sides' inputs are held, so no
    // lockstep test at the top of a pair can fire and none runs.
    bool pairTestsHeld = false;
    // The lean form's sub (in lockstep, heard, a steady sine) was worked out from sample 1 to the
    // chunk's end ahead of the loop, with its clean shares (Voice::renderSourcesAhead): the pairs
    // read its samples, and the left sub already stands where the chunk leaves it.
    bool subsAhead = false;
    // A chunk out of the resting form whose frequencies and beat-phase steps were worked out
    // ahead (Voice::movingPitchesAhead): the loop takes them from there.
    bool pitchesAhead = false;

    // --- Stages that wait (renderChunk) ---

    // The first two character stages are off and no routing fades all chunk: each only passes
    // its input, and keeps the last one, which it takes when the chunk ends.
    bool characterDeferred = false;
    // Which form of the sub-sample loop the chunk takes: with the character stages or deferring
    // them, and whether a main drive on the fold curve may run both sides as one pair. Only the
    // fold loop checks for the pair, on each sub-sample; a drive that turns to the fold curve
    // within a chunk of another loop runs each side alone until the next chunk, to the same bits.
    enum class SubSampleForm : std::uint8_t
    {
        shapedOn,
        deferred,
        deferredFoldPairs,
        shaped,
        shapedOnFoldPairs,
        shapedFoldPairs
    };
    SubSampleForm subSampleForm = SubSampleForm::shaped;
    // The multiband drive is off with every smoother of its own at rest: nothing in the chunk can
    // change it, so the per-sample pushes are skipped.
    bool multibandIdle = false;
    // The same for the modulation effect and the post equaliser together.
    bool effectsIdle = false;
};

// Values the voice last worked out or handed on. A cached value is only reused while its
// inputs are equal to the ones it was worked out from (compared as stored here); the setters it
// spares are idempotent, so a repeat push would change nothing. NaN (or an impossible value)
// forces the first push after a reset.
struct VoiceValueCaches
{
    static constexpr float unpushed = std::numeric_limits<float>::quiet_NaN();

    // exp2 only when its input moves: the settled glide pitch in hertz ...
    float pitchCacheNote = -1000.0f, pitchCacheHz = 0.0f;
    // ... the cutoff modulation's factor ...
    float cutoffCacheSemitones = 0.0f, cutoffCacheFactor = 1.0f;
    // ... the detune ratios of the osc 2 pair (from the detune and the spread) ...
    float detuneRatioOctaves = unpushed, detuneRatioSpread = 0.0f;
    float detuneRatioA = 1.0f, detuneRatioB = 1.0f;
    // ... and the sub's pitch ratio, from its octave, semitone and fine settings.
    int subRatioOctave = -1;
    float subRatioSemitone = 0.0f, subRatioFine = 0.0f, subRatio = 1.0f;
    // The drive make-up gain, a power, for the drive and mode it was worked out for.
    float makeupDrive = unpushed, makeupGain = 1.0f;
    DriveMode makeupMode = DriveMode::soft;

    // What the control loop last handed the shapers and filters.
    float pushedDrive = unpushed;
    // cutoff, reso, mix, notch, stereo; each is pushed on its own.
    std::array<float, 5> pushedFilterControls { unpushed, unpushed, unpushed, unpushed, unpushed };
    // mix, crossovers, amounts, modes; forgotten (NaN) when the multiband drive goes idle.
    std::array<float, 9> pushedMultiband { unpushed };
    DriveMode multibandMainMode = DriveMode::soft; // the main drive's mode the band modes last followed
    // mode, rate, depth, feedback, mix; forgotten when the effect is switched off; may wait in Voice::effectChanges.
    std::array<float, 5> pushedModFx { unpushed };
    // tilt, notch frequency, notch depth; forgotten when the equaliser is switched off; the same.
    std::array<float, 3> pushedPostEq { unpushed };
    // The feedback tone and noise high-pass frequencies last set; -1 forces the next.
    float lastFeedbackTone = -1.0f;
    float lastNoiseHighPass = -1.0f;

    // The LFO's update is a pure function of these inputs: a repeat is skipped. The rate knob's
    // position (a power) is worked out only when the knob moves.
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
    float lastRateKnob = -1.0f, lastRateKnobPosition = 0.0f;
};
} // namespace quarlow::dsp
