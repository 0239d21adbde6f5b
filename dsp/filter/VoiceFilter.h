#pragma once

#include "dsp/maths/FlushTinyLanes.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TanhTableLanes.h"
#include "FilterModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
namespace voiceFilterStages
{
// Far below anything audible, far above the subnormal range: a state this small is set to 0
// so that a filter left ringing into silence never runs on subnormal numbers.
constexpr float tinyState = 1.0e-15f;

// One trapezoidal one-pole low-pass stage with G = g / (1 + g); of a float, or of each lane of
// a vector of floats, with the same operations in the same order.
template <typename Value>
inline Value onePoleStage (Value u, Value& s, float G) noexcept
{
    const Value v = (u - s) * G;
    const Value y = v + s;
    s = y + v;
    return y;
}

// Two filters' values in the first two lanes of one vector (the others idle at zero): each lane's
// multiply, add and divide round as the scalar operation does.
using PairLanes = float __attribute__ ((vector_size (16)));
} // namespace voiceFilterStages

// The voice's resonant filter: four models (ladder, diode, state, phaser) of which one runs,
// or two during the equal-power crossfade that follows a model change. Runs at the
// oversampled rate; owns no heap memory, so the voice can copy it freely.
//
// Coefficients are derived lazily: the setters only record their inputs, and `process`
// computes what the running model(s) need when an input has moved. A cutoff pushed every
// sample therefore costs one tangent for the cascade models (six for the phaser) and nothing
// for models that are not running.
class VoiceFilter
{
public:
    VoiceFilter() noexcept = default;

    void prepare (double sampleRate) noexcept;

    // Clears every model's state and any running or pending crossfade; keeps coefficients
    // and the selected model.
    void reset() noexcept;

    // Cheap enough to call every control sample: a value within 0.001 Hz (cutoff) or 1e-6
    // (resonance) of the last one is ignored, and so is a non-finite one.
    void setCutoff (float hz) noexcept
    {
        if (! std::isfinite (hz) || std::abs (lastCutoff - hz) < 0.001f)
            return;

        lastCutoff = hz;
        phaseCutoff = clampCutoff (hz);
        markStale();
    }

    void setResonance (float amount) noexcept
    {
        if (! std::isfinite (amount))
            return;

        const float r = std::clamp (amount, 0.0f, 1.0f);
        if (std::abs (lastResonance - r) < 1.0e-6f)
            return;

        lastResonance = r;
        mapResonance();
    }

    // Takes another filter's cutoff, resonance, phaser mix and notch depth as its setters left
    // them (its own spread, model and state stay): the same values a filter would hold that had
    // been given every setter call the other one was.
    void takeSettingsOf (const VoiceFilter& other) noexcept
    {
        if (! sameBits (lastCutoff, other.lastCutoff))
        {
            lastCutoff = other.lastCutoff;
            phaseCutoff = clampCutoff (lastCutoff);
            markStale();
        }
        lastResonance = other.lastResonance;
        mapResonance();
        phaseMix = other.phaseMix;
        phaseNotchDepth = other.phaseNotchDepth;
    }

    // Phaser controls. The spread shifts the allpass stages by that many octaves.
    void setPhaseSpread (float octaves) noexcept;
    void setPhaseMix (float mix) noexcept { phaseMix = mix; }
    void setPhaseNotchDepth (float depth) noexcept { phaseNotchDepth = depth; }

    // Per-block model selection: from steady state a different model starts a crossfade;
    // during a crossfade it waits as the pending model (the latest request wins); asking for
    // the model already running drops any pending request.
    void selectModel (FilterModel newModel) noexcept;

    // Note-on: ends any crossfade on the model that was fading in and drops a pending request.
    void snapToCurrentModel() noexcept;

    // A cascade model's four integrator states.
    struct CascadeState
    {
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    };

    // The cascade models' integrator coefficients from g = tan(pi fc / rate): the stage gain
    // G = g / (1 + g), its powers for the feedback estimate, and 1 / (1 + g), by which the
    // estimate is multiplied (a division there would hold up every sample's feedback loop).
    struct CascadeCoefficients
    {
        float G = 0.0f, G2 = 0.0f, G3 = 0.0f, inverseOnePlusG = 1.0f;

        static CascadeCoefficients fromG (float g) noexcept
        {
            const float stageGain = g / (1.0f + g);
            return { stageGain, stageGain * stageGain, stageGain * stageGain * stageGain, 1.0f / (1.0f + g) };
        }
    };

    // The steady ladder run by a caller's own loop over a stretch, its states in locals rather
    // than in the filter (stored back once): through the filter's members, each sample's states
    // went to memory and back, and the four stages' chain carried from one sample to the next.
    // A sample's coefficients as the ladder takes them:
    struct LadderCoefficients
    {
        CascadeCoefficients cascade;
        float k = 0.0f;
    };

    // Whether the ladder runs alone and steady (no model crossfade): only `selectModel`,
    // `snapToCurrentModel` and `reset` change it.
    bool runsSteadyLadder() const noexcept { return ladderSteady; }

    // What `processUnflushed` works out before the steady ladder runs: the coefficients,
    // refreshed where an input moved.
    LadderCoefficients takeLadderCoefficients() noexcept
    {
        if (refreshNeeded)
            refreshCoefficients();
        return { cascade, ladderK };
    }

    CascadeState getLadderStates() const noexcept { return ladder; }
    void setLadderStates (const CascadeState& states) noexcept { ladder = states; }

    // One sample of the ladder on states st: `processUnflushed`'s operations, in its order.
    __attribute__ ((always_inline)) static float ladderStep (CascadeState& st, const CascadeCoefficients& c, float k, float x) noexcept
    {
        using voiceFilterStages::onePoleStage;
        const float G = c.G;

        // Without resonance the input goes in as it is: k times the saturated estimate would be a
        // zero, whose sign could only flip that of a zero input, and the first stage gives the same
        // output and state for either zero.
        float u = x;
        if (k != 0.0f)
        {
            // The cascade's output without this sample's input: the feedback estimate.
            const float S = (c.G3 * st.s1 + c.G2 * st.s2 + G * st.s3 + st.s4) * c.inverseOnePlusG;
            u = (1.0f + 0.5f * k) * x - k * tanhByTable (S);
        }

        float y = onePoleStage (u, st.s1, G);
        y = onePoleStage (y, st.s2, G);
        y = onePoleStage (y, st.s3, G);
        return onePoleStage (y, st.s4, G);
    }

    float process (float x) noexcept { return processWith<true> (x); }

    // `process` without the flush of the model's tiny states on each sample, for a caller that
    // runs a stretch and then calls `flushTinyStates`: the flush sat between one sample's states
    // and the next one's. Equal to `process` to the bit while no state falls below the flush
    // threshold (a few hundred dB down). A model crossfade still flushes on each sample.
    float processUnflushed (float x) noexcept { return processWith<false> (x); }

    // `processUnflushed` of two filters, the voice's two sides: while both run the same ladder or
    // diode with the same coefficients, side by side in the lanes of one vector (each output and
    // state to the bit what its own call gives), else one after the other. A filter whose cutoff
    // moved to the first one's takes the first one's new coefficients rather than working them
    // out again.
    __attribute__ ((always_inline)) static void processPairUnflushed (VoiceFilter& a, VoiceFilter& b, float xa, float xb, float& ya,
                                                                      float& yb) noexcept
    {
        if (a.refreshNeeded)
            a.refreshCoefficients();
        if (b.refreshNeeded)
            b.refreshCoefficientsAfter (a);

        if (! a.runsInLanesWith (b))
        {
            ya = a.processWith<false> (xa);
            yb = b.processWith<false> (xb);
        }
        else if (a.model == FilterModel::ladder)
            runLadderPair (a, b, xa, xb, ya, yb);
        else
            runDiodePair (a, b, xa, xb, ya, yb);
    }

    // Every state below the flush threshold becomes 0, as the per-sample flush leaves them.
    void flushTinyStates() noexcept;

    // Whether this filter is in exactly the state of another (its tangent count aside, and the
    // spreads compared by value), so that the same inputs give both the same outputs from here
    // on: the voice renders one side for both while they agree.
    bool hasSameStateAs (const VoiceFilter& other) const noexcept;

    FilterModel getModel() const noexcept { return model; }
    FilterModel getOldModel() const noexcept { return oldModel; }
    bool isCrossfading() const noexcept { return crossfadeRemaining > 0; }
    bool hasPendingModel() const noexcept { return pending; }
    std::int32_t getCrossfadeLength() const noexcept { return crossfadeLength; }
    double getSampleRate() const noexcept { return sampleRate; }
    float getCutoff() const noexcept { return lastCutoff; }
    float getResonance() const noexcept { return lastResonance; }
    float getPhaseSpread() const noexcept { return phaseSpread; }

    // The feedback amount of a model at the present resonance (the phaser's feedback for
    // `phase`), and the cutoff its coefficients are limited to.
    float getFeedbackAmount (FilterModel m) const noexcept;
    float getClampedCutoff() const noexcept { return clampCutoff (lastCutoff); }

    // How many tangents the filter has evaluated since construction: the expensive part of
    // a coefficient update, counted so that tests can prove updates happen only when needed.
    std::uint64_t getTangentCount() const noexcept { return tangentCount; }

    // The small-signal gain (linear magnitude) of a model at a frequency, from the coefficients
    // as they stand (call `prepare` or `process` after changing inputs): every saturator taken
    // at its slope through zero, the filter otherwise exactly as `process` runs it.
    double smallSignalMagnitude (FilterModel m, double hz) const noexcept;

    // The phaser's allpass stages, lowest first, and their coefficients as last computed.
    static constexpr int numAllpassStages = 6;
    const std::array<float, numAllpassStages>& getAllpassCoefficients() const noexcept { return allpassCoefficients; }

private:
    static float spacingForRatioFour() noexcept;
    float clampCutoff (float hz) const noexcept
    {
        // max before min, so that even an absurdly low rate cannot invert the bounds.
        return std::min (std::max (hz, 20.0f), cutoffCeiling);
    }

    void clearModelStates() noexcept;
    void mapResonance() noexcept
    {
        ladderK = 3.95f * lastResonance;
        diodeK = 4.2f * lastResonance; // the diode's stronger resonance
        stateK = 0.95f * lastResonance;
        phaseFeedback = 0.95f * lastResonance;
    }
    void refreshCoefficients() noexcept;
    void refreshCoefficientsAfter (const VoiceFilter& refreshed) noexcept;
    // Ladder or diode on both, neither fading, the same coefficients and resonance (from which
    // the feedback amounts follow).
    __attribute__ ((always_inline)) bool runsInLanesWith (const VoiceFilter& o) const noexcept
    {
        return model == o.model && static_cast<std::uint32_t> (model) <= static_cast<std::uint32_t> (FilterModel::diode)
               && crossfadeRemaining <= 0 && o.crossfadeRemaining <= 0 && std::memcmp (&cascade, &o.cascade, sizeof cascade) == 0
               && sameBits (lastResonance, o.lastResonance) && sameBits (diodeLowPassCoefficient, o.diodeLowPassCoefficient);
    }
    void computeCascadeCoefficients() noexcept;
    void computeAllpassCoefficients() noexcept;
    void markStale() noexcept
    {
        cascadeStale = allpassStale = refreshNeeded = true;
        ladderReady = false;
    }
    // Called wherever the model or the crossfade changes.
    void updateLadderReady() noexcept
    {
        ladderSteady = model == FilterModel::ladder && crossfadeRemaining <= 0;
        ladderReady = ladderSteady && ! refreshNeeded;
    }
    bool modelRuns (FilterModel m) const noexcept;

    float processCrossfade (float x) noexcept;
    template <bool flush = true>
    float runModel (FilterModel m, float x) noexcept;
    template <bool flush>
    __attribute__ ((always_inline)) float processWith (float x) noexcept
    {
        // The steady ladder, the model of most sounds, on one test of one flag.
        if (ladderReady)
            return runLadder<flush> (x);
        if (refreshNeeded)
            refreshCoefficients();

        // The ladder, the model of most sounds, without the hop through the model switch.
        if (crossfadeRemaining <= 0)
            return model == FilterModel::ladder ? runLadder<flush> (x) : runModel<flush> (model, x);
        return processCrossfade (x);
    }

    // Inline where `process` is: the ladder runs on every sub-sample of most sounds, and as a
    // call it made the voice keep its live values on the stack around each one.
    template <bool flush = true>
    __attribute__ ((always_inline)) float runLadder (float x) noexcept
    {
        const float y = ladderStep (ladder, cascade, ladderK, x);
        if constexpr (flush)
            flushTinyLanes (ladder, voiceFilterStages::tinyState);
        return y;
    }
    // The ladder of two filters in lanes, inline as the single ladder is.
    __attribute__ ((always_inline)) static void runLadderPair (VoiceFilter& a, VoiceFilter& b, float xa, float xb, float& ya,
                                                               float& yb) noexcept
    {
        using voiceFilterStages::onePoleStage;
        using Lanes = voiceFilterStages::PairLanes;
        auto& p = a.ladder;
        auto& q = b.ladder;
        const auto& c = a.cascade;
        Lanes s1 { p.s1, q.s1, 0.0f, 0.0f }, s2 { p.s2, q.s2, 0.0f, 0.0f }, s3 { p.s3, q.s3, 0.0f, 0.0f }, s4 { p.s4, q.s4, 0.0f, 0.0f };
        const Lanes x { xa, xb, 0.0f, 0.0f };

        Lanes u = x;
        const float k = a.ladderK;
        if (k != 0.0f)
        {
            const Lanes S = (c.G3 * s1 + c.G2 * s2 + c.G * s3 + s4) * c.inverseOnePlusG;
            const auto t = tanhByTablePair (S[0], S[1]);
            u = (1.0f + 0.5f * k) * x - k * Lanes { t[0], t[1], 0.0f, 0.0f };
        }

        Lanes y = onePoleStage (u, s1, c.G);
        y = onePoleStage (y, s2, c.G);
        y = onePoleStage (y, s3, c.G);
        y = onePoleStage (y, s4, c.G);

        p = { s1[0], s2[0], s3[0], s4[0] };
        q = { s1[1], s2[1], s3[1], s4[1] };
        ya = y[0];
        yb = y[1];
    }
    static void runDiodePair (VoiceFilter& a, VoiceFilter& b, float xa, float xb, float& ya, float& yb) noexcept;
    template <bool flush>
    float runDiode (float x) noexcept;
    template <bool flush>
    float runState (float x) noexcept;
    template <bool flush>
    float runPhase (float x) noexcept;

    FilterModel model = FilterModel::ladder;
    FilterModel oldModel = FilterModel::ladder;

    double sampleRate = 44100.0;
    // The rate as the prewarp divides by it and the highest cutoff, kept from `prepare`.
    float floatSampleRate = 44100.0f;
    float cutoffCeiling = static_cast<float> (0.45 * 44100.0);
    double radiansPerHertz = 3.14159265358979323846 / 44100.0; // pi / rate, for the allpass angles

    // Ladder, diode and state share their integrator coefficients: the cutoff maps the same way.
    CascadeCoefficients cascade;
    float ladderK = 0.0f, diodeK = 0.0f, stateK = 0.0f;
    CascadeState ladder, diode, stateVariant;
    float diodeLowPass = 0.0f;
    float diodeLowPassCoefficient = 0.0f;

    float phaseCutoff = 1000.0f; // the cutoff as clamped (from `prepare` on): the phaser's and the cascade's
    float phaseFeedback = 0.0f;
    float phaseMix = 0.5f;
    float phaseNotchDepth = 1.0f;
    float phaseSpread = 0.0f;
    float spreadOfFactor = 0.0f, spreadFactor = 1.0f; // exp2 of the spread, kept while the spread stands
    float usualStageSpacing = spacingForRatioFour();     // 4^(1/5): the allpass stages' spacing from c >= 1 on
    float phaseFeedbackState = 0.0f;
    std::array<float, numAllpassStages> allpassCoefficients {};
    std::array<float, numAllpassStages> allpassStates {};

    std::int32_t crossfadeLength = 1;
    std::int32_t crossfadeRemaining = 0;
    bool pending = false;
    FilterModel pendingModel = FilterModel::ladder;

    float lastCutoff = 20000.0f;
    float lastResonance = 0.0f;

    // Which coefficient groups lag behind their inputs, and whether `process` must look.
    bool cascadeStale = false;
    bool allpassStale = false;
    bool refreshNeeded = false;
    // The ladder running without a crossfade; and that with no refresh due, what `process` asks
    // before anything else (a refresh only copies the first).
    bool ladderSteady = true;
    bool ladderReady = true;

    std::uint64_t tangentCount = 0;
};
} // namespace quarlow::dsp
