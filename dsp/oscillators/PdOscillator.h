#pragma once

#include "dsp/envelopes/FloatAdsr.h"
#include "PdWave.h"
#include "PhaseWrap.h"

#include <array>

namespace quarlow::dsp
{
// One phase-distortion oscillator: a wave with its own DCW envelope, pulse-width warping, a
// morph toward the next wave, hard sync to a partner with PolyBLEP smoothing, and a 5 ms
// crossfade whenever its phase is restarted. Runs at the voice's oversampled rate; owns nothing
// on the heap. The voice writes the control fields directly (frequency, DCW depth, pulse width,
// morph per sample; wave and gain per block; sync at note-on).
//
// Each step takes one level of a DCW envelope. The forms without levels step the oscillator's own
// envelope; the voice steps one envelope for both oscillators of a stereo pair, a chunk of levels
// at a time, and hands them in (its oscillators' own envelopes stay idle).
class PdOscillator
{
public:
    struct WaveSettings
    {
        PdWave wave = PdWave::saw;
        float gain = 1.0f;
        float pulseWidth = 0.5f; // 0.5 leaves the phase unwarped
        float morph = 0.0f;      // share of the next wave, 0..1
    };

    PdOscillator();

    // Prepare for a rate (the oversampled rate): clears the running state and sizes the
    // restart crossfade to 5 ms.
    void setSampleRate (double rate);

    // Back to silence: phase, increment, DCW envelope, wrap state and crossfade cleared.
    void reset() noexcept;

    // Jump to a new phase, fading the running waveform out over the crossfade.
    void restartPhase (float startPhase) noexcept;

    // One output sample. Audio thread only.
    float renderSample() noexcept;
    float renderSample (float dcwLevel) noexcept;

    // Whether the phase wrapped during a sample, and the part of the sample before the wrap.
    struct Wrap
    {
        bool wrapped = false;
        float fraction = 0.0f;
    };
    Wrap lastWrap() const noexcept { return { wrapped, wrapFraction }; }

    // renderSample twice, and skipSample twice, for an oscillator that does not listen to a
    // partner's wrap: one call for both sub-samples of a host sample. A partner that listens
    // takes firstWrap, the wrap of the first sample (the second one's stays in the state).
    // The forms with levels take the two sub-samples' DCW levels.
    void renderPair (std::array<float, 2>& out) noexcept;
    void skipPair() noexcept;
    void renderPair (std::array<float, 2>& out, Wrap& firstWrap) noexcept;
    void skipPair (Wrap& firstWrap) noexcept;
    void renderPair (std::array<float, 2>& out, const float* dcwLevels) noexcept;
    void skipPair (const float* dcwLevels) noexcept;
    void renderPair (std::array<float, 2>& out, Wrap& firstWrap, const float* dcwLevels) noexcept;
    void skipPair (Wrap& firstWrap, const float* dcwLevels) noexcept;

    // renderPair (out, levels) of two oscillators that do not listen to each other, to the bit.
    // While both take a plain wave of one cosine without a crossfade, their four cosines go
    // through one vector rather than two.
    static void renderTwoPairs (PdOscillator& a, std::array<float, 2>& outA, const float* levelsA, PdOscillator& b,
                                std::array<float, 2>& outB, const float* levelsB) noexcept;

    // renderSample twice, and skipSample twice, for an oscillator in sync whose partner's wraps
    // before each of the two samples are given, rather than read from the partner in between.
    void renderSyncedPair (std::array<float, 2>& out, const std::array<Wrap, 2>& masterWraps) noexcept;
    void skipSyncedPair (const std::array<Wrap, 2>& masterWraps) noexcept;
    void renderSyncedPair (std::array<float, 2>& out, const std::array<Wrap, 2>& masterWraps, const float* dcwLevels) noexcept;
    void skipSyncedPair (const std::array<Wrap, 2>& masterWraps, const float* dcwLevels) noexcept;

    // renderPair (out, levels) over a run of pairs of a plain wave of one cosine (saw to halfsine,
    // no morph, no crossfade) nobody listens to, into out (two values a pair): the samples and
    // the state the pairs leave, to the bit. The phases go one after the other, the waves in the
    // lanes of vectors across time. The pairs' frequencies are given, or with frequencies null all
    // the oscillator's own; levels holds two DCW levels a pair. False, and nothing done, for
    // another wave or a correction still due.
    bool renderPlainPairs (const float* frequencies, const float* levels, int count, float* out) noexcept;

    // renderPlainPairs in parts, for a caller that steps the phases itself (beside other chains of
    // phases, so that they overlap). Whether the pairs take that form; one pair's phases as they
    // step them (the phase before each sub-sample into out, p on by both steps); the samples of
    // a run of pairs from their phases, in place; and the state the whole run leaves, from the
    // phase before its last sub-sample. The frequencies and levels as renderPlainPairs takes them.
    bool takesPlainPairs() const noexcept;
    __attribute__ ((always_inline)) static void stepPlainPair (float& p, float step, float* out) noexcept
    {
        // The first sub-sample steps as advancePhaseUnobserved, the second as advancePhase.
        out[0] = p;
        p += step;
        if (mayLeaveUnitRange (p))
            p = wrapUnitPhase (p);
        out[1] = p;
        p += step;
        if (mayLeaveUnitRange (p) && (p >= 1.0f || p < 0.0f))
            p = wrapUnitPhase (p);
    }
    void renderPlainPhases (const float* frequencies, const float* levels, int count, float* phasesInOut) const noexcept;
    void finishPlainPairs (const float* frequencies, const float* levels, int count, float lastPhase) noexcept;
    // The same parts for pairs during a restart crossfade: the new wave's pairs take the plain
    // form as ever (the parts above leave the crossfade alone), and fadeRenderedSamples then blends
    // the old wave into count of their samples in order and steps the crossfade on, as the pairs
    // would have: the samples and the state to the bit.
    bool takesPlainPairsBeforeFade() const noexcept;
    void fadeRenderedSamples (float* values, int count) noexcept;

    // skipPair over a run of pairs, the frequency of each given, for an oscillator nobody hears
    // and no partner listens to: it leaves the state the pairs would (phase, envelope,
    // crossfade, the last pair's amount and wrap) in one tight loop. lastDepth is the DCW depth
    // the last pair had; the frequency and depth fields are left as they are. The second form
    // takes the DCW level of the last pair's second sub-sample (no other level counts).
    void skipPairs (const float* frequencies, int count, float lastDepth) noexcept;
    void skipPairs (const float* frequencies, int count, float lastDepth, float lastDcwLevel) noexcept;

    // Everything renderSample does but the output, for an oscillator that is not heard: phase,
    // sync, envelope and crossfade move on exactly as if it were, so it can come back at any
    // sample (and keep driving a sync partner) without a trace.
    void skipSample() noexcept;
    void skipSample (float dcwLevel) noexcept;

    // Whether this oscillator is in exactly the state of another (its sync partner aside), so
    // that with the same inputs both produce the same samples. The DCW envelopes are not
    // compared: the voice gives the oscillators of a pair the same levels, always.
    bool hasSameStateAs (const PdOscillator& other) const noexcept;

    // Takes another oscillator's whole state, keeping its own sync partner and the frequency
    // the voice last gave it (the one input that can differ within a pair).
    void copyStateFrom (const PdOscillator& other) noexcept;

    float evaluateMorphed (float phase, float amount, const WaveSettings& settings, bool polyBlep) const noexcept;
    // One sample of the crossfade from the settings before a restart: blends the old wave into
    // out when heard, and steps the old phase either way.
    template <bool audible>
    void stepRestartCrossfade (float& out) noexcept;
    // The crossfade's blend of the old wave's value into out at the crossfade's current sample.
    void blendRestartCrossfade (float& out, float old) const noexcept;
    float evaluateShaped (int wave, float phase, float amount, float pulseWidth, float gain, bool polyBlep) const noexcept;

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;     // cycles, 0 <= phase < 1
    float increment = 0.0f; // cycles per sample, frequency * inverse rate, recomputed each sample
    float frequency = 0.0f; // Hz; may be negative (detune in Hz)
    float dcwDepth = 1.0f;
    float gain = 1.0f;
    PdWave wave = PdWave::saw;
    FloatAdsr dcwEnvelope; // the forms without levels step this one
    float pulseWidth = 0.5f;
    float morph = 0.0f;
    const PdOscillator* syncMaster = nullptr; // a sibling in the same voice
    bool syncEnabled = false;
    bool wrapped = false;       // the phase wrapped during the last sample
    float wrapFraction = 0.0f;  // the part of the last sample that came before the wrap
    float pendingSyncCorrection = 0.0f; // trailing PolyBLEP half of the last sync jump, due next sample
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
    float oldPhase = 0.0f;
    float oldDcwAmount = 0.0f;
    float oldIncrement = 0.0f;
    WaveSettings oldSettings;
    float lastDcwAmount = 0.0f;

private:
    const float* normalisationGains = nullptr; // the shared table, looked up once

    // The shapes of the running wave and of the one it morphs toward, kept while wave and
    // amount stay the same (the amount changes only while the DCW envelope moves).
    PdWaveShape shapeCache[2];

    // waveAt (slot, wave, phase) gives a wave's value; slot 0 is the running wave, 1 the next.
    template <typename WaveAt>
    float evaluateShapedWith (const WaveAt& waveAt, int slot, int wave, float phase, float width, float gain, bool polyBlep) const noexcept;
    template <typename WaveAt>
    float evaluateMorphedWith (const WaveAt& waveAt, float phase, float amount, const WaveSettings& settings, bool polyBlep) const noexcept;
    // evaluateMorphed of the running settings, its shapes taken from the cache.
    float evaluateRunning (float phase, float amount) noexcept;

    // One sample; master is the sync partner's wrap in the sample before (heard only with sync on).
    template <bool audible>
    float step (Wrap master, float dcwLevel) noexcept;
    // One sample of a pair: its DCW amount (kept as the last one; moving says whether it
    // differs from the one before), and its phase step.
    float nextPairAmount (float dcwLevel, float antiAliasLimit, bool& moving) noexcept;
    template <bool observeFirstWrap>
    void advancePairPhase (std::size_t k, Wrap* firstWrap) noexcept;
    // The two samples' angles and warped phases of a plain wave without a crossfade, stepping
    // the envelope amount and the phase as the pair does.
    template <int wave, bool observeFirstWrap>
    void plainPairAngles (std::array<float, 2>& angles, std::array<float, 2>& warped, Wrap* firstWrap, const float* dcwLevels,
                          float antiAliasLimit) noexcept;
    // The same for a wave with two slopes (saw, pulse, sinepulse), their angles in lanes 0 and 1
    // of a vector (the kernels' pd_wave::FloatQuad).
    using FloatQuad = float __attribute__ ((vector_size (16)));
    template <int wave, bool observeFirstWrap>
    FloatQuad twoSlopePairAngles (Wrap* firstWrap, const float* dcwLevels, float antiAliasLimit) noexcept;
    // Whether renderPair takes a plain wave whose value is the cosine of its angle (saw to
    // halfsine), without a crossfade.
    bool takesCosinePair() const noexcept { return ! (morph > 0.0f) && crossfadeRemaining <= 0 && static_cast<unsigned int> (wave) <= 4u; }
    // The angles of such a pair, with the increment its first step sets; the second form for a
    // wave known here.
    void cosinePairAngles (float* angles, const float* dcwLevels) noexcept;
    template <int wave>
    void cosinePairAnglesOf (float* angles, const float* dcwLevels) noexcept;
    // The pair's outputs from its two cosines: the gain and a due sync correction.
    void finishPlainPair (std::array<float, 2>& out, float first, float second) noexcept;
    template <int wave, bool observeFirstWrap>
    void renderPlainPair (std::array<float, 2>& out, Wrap* firstWrap, const float* dcwLevels, float antiAliasLimit) noexcept;
    template <int wave, bool observeFirstWrap>
    void renderMorphedPair (std::array<float, 2>& out, Wrap* firstWrap, const float* dcwLevels, float antiAliasLimit) noexcept;
    // renderPair (out, levels) of every wave but the plain saw, and renderTwoPairs of any two
    // but two plain saws.
    void renderOtherPair (std::array<float, 2>& out, const float* dcwLevels) noexcept;
    // renderTwoPairs of a plain saw (a) and a plain square (b), a few sounds' sub octave.
    static void renderSawAndSquarePairs (PdOscillator& a, std::array<float, 2>& outA, const float* levelsA, PdOscillator& b,
                                         std::array<float, 2>& outB, const float* levelsB) noexcept;
    static void renderOtherTwoPairs (PdOscillator& a, std::array<float, 2>& outA, const float* levelsA, PdOscillator& b,
                                     std::array<float, 2>& outB, const float* levelsB) noexcept;
    // Whether renderPair takes the saw without a morph or a crossfade.
    bool takesPlainSaw() const noexcept { return wave == PdWave::saw && ! (morph > 0.0f) && crossfadeRemaining <= 0; }
    template <bool observeFirstWrap>
    void renderPairWith (std::array<float, 2>& out, Wrap* firstWrap, const float* dcwLevels) noexcept;
    template <bool observeFirstWrap>
    void skipPairWith (Wrap* firstWrap, float secondDcwLevel) noexcept;
    // renderPlainPhases of a wave known here; stand: every pair at the oscillator's own frequency.
    template <bool stand, int waveIndex>
    void renderPlainPhasesWith (const float* frequencies, const float* levels, int count, float* phasesInOut) const noexcept;
    // The own envelope's next two levels.
    std::array<float, 2> nextOwnLevels() noexcept { return { dcwEnvelope.getNextSample(), dcwEnvelope.getNextSample() }; }
    Wrap masterWrap() const noexcept { return syncMaster != nullptr ? syncMaster->lastWrap() : Wrap {}; }
    void advancePhase() noexcept;
    // advancePhase without the wrap's position, for a sample whose wrap no partner reads.
    void advancePhaseUnobserved() noexcept;
};
} // namespace quarlow::dsp
