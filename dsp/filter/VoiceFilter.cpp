#include "VoiceFilter.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/DspMath.h"
#include "dsp/maths/FlushTinyLanes.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTable.h"
#include "dsp/maths/TanLanes.h"
#include "dsp/maths/TrigMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace quarlow::dsp
{
namespace
{
constexpr auto pi = static_cast<float> (twoPi / 2.0);
constexpr auto halfPi = static_cast<float> (twoPi / 4.0);

// The diode output's partial low cut: a one-pole at 30 Hz.
constexpr auto diodeLowCutRadians = static_cast<float> (twoPi * 30.0);

using voiceFilterStages::tinyState;
using voiceFilterStages::onePoleStage;

inline void flushTiny (float& s) noexcept
{
    if (std::abs (s) < tinyState)
        s = 0.0f;
}

// tanh of the feedback estimate, skipped without resonance: k times a zero of the same sign is
// exactly what k times the tanh would give.
inline float saturateFeedback (float k, float s) noexcept
{
    return k == 0.0f ? std::copysign (0.0f, s) : tanhByTable (s);
}

// `tanhByTable` of the first two lanes (the others left 0), each exactly the scalar result, kept
// in a vector throughout; a value beyond the table (or a NaN) sends both through the scalar form.
__attribute__ ((always_inline)) inline voiceFilterStages::PairLanes tanhByTableLanes (voiceFilterStages::PairLanes v) noexcept
{
    const __m128d x = _mm_cvtps_pd (v);
    const __m128d a = _mm_andnot_pd (_mm_set1_pd (-0.0), x);
    if (_mm_movemask_pd (_mm_cmplt_pd (a, _mm_set1_pd (tanhTable::end))) != 3)
        return voiceFilterStages::PairLanes { tanhByTable (v[0]), tanhByTable (v[1]), 0.0f, 0.0f };
    return _mm_cvtpd_ps (_mm_mul_pd (x, piecewiseTable::evaluateLanes<tanhTable::piecesPerUnit> (tanhTable::table, a)));
}
} // namespace

bool VoiceFilter::hasSameStateAs (const VoiceFilter& o) const noexcept
{
    const auto sameCascade = [] (const CascadeState& a, const CascadeState& b) noexcept
    {
        return sameBits (a.s1, b.s1) && sameBits (a.s2, b.s2) && sameBits (a.s3, b.s3) && sameBits (a.s4, b.s4);
    };
    bool same = model == o.model && oldModel == o.oldModel && sameBits (sampleRate, o.sampleRate)
                && sameBits (cascade.G, o.cascade.G) && sameBits (cascade.G2, o.cascade.G2) && sameBits (cascade.G3, o.cascade.G3)
                && sameBits (cascade.inverseOnePlusG, o.cascade.inverseOnePlusG) && sameBits (ladderK, o.ladderK) && sameBits (diodeK, o.diodeK)
                && sameBits (stateK, o.stateK) && sameCascade (ladder, o.ladder) && sameCascade (diode, o.diode)
                && sameCascade (stateVariant, o.stateVariant) && sameBits (diodeLowPass, o.diodeLowPass)
                && sameBits (diodeLowPassCoefficient, o.diodeLowPassCoefficient) && sameBits (phaseCutoff, o.phaseCutoff)
                && sameBits (phaseFeedback, o.phaseFeedback) && sameBits (phaseMix, o.phaseMix)
                && sameBits (phaseNotchDepth, o.phaseNotchDepth) && phaseSpread == o.phaseSpread
                && sameBits (phaseFeedbackState, o.phaseFeedbackState) && crossfadeLength == o.crossfadeLength
                && crossfadeRemaining == o.crossfadeRemaining && pending == o.pending && pendingModel == o.pendingModel
                && sameBits (lastCutoff, o.lastCutoff) && sameBits (lastResonance, o.lastResonance)
                && cascadeStale == o.cascadeStale && allpassStale == o.allpassStale && refreshNeeded == o.refreshNeeded
                && spreadOfFactor == o.spreadOfFactor && sameBits (spreadFactor, o.spreadFactor)
                && sameBits (usualStageSpacing, o.usualStageSpacing);
    for (std::size_t i = 0; i < allpassStates.size() && same; ++i)
        same = sameBits (allpassCoefficients[i], o.allpassCoefficients[i]) && sameBits (allpassStates[i], o.allpassStates[i]);
    return same;
}

float VoiceFilter::spacingForRatioFour() noexcept
{
    volatile float four = 4.0f; // a run-time power, bit for bit the one the general case takes
    return std::pow (four, 0.2f);
}

// Inline in `prepare` and in the refresh, where a moving cutoff takes it on every sample: one call
// the fewer there. The phaser's cutoff is the cutoff as clamped, kept by the setters; the clamp
// keeps the angle within (0, 0.45 pi].
__attribute__ ((always_inline)) inline void VoiceFilter::computeCascadeCoefficients() noexcept
{
    ++tangentCount;
    cascade = CascadeCoefficients::fromG (tanBelowHalfPi (phaseCutoff * pi / floatSampleRate));
}

void VoiceFilter::prepare (double newSampleRate) noexcept
{

    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 44100.0;
    floatSampleRate = static_cast<float> (sampleRate);
    radiansPerHertz = (twoPi / 2.0) / sampleRate;
    cutoffCeiling = static_cast<float> (0.45 * sampleRate);

    clearModelStates();

    phaseCutoff = clampCutoff (lastCutoff); // at the new ceiling, before the cascade takes it
    computeCascadeCoefficients();
    diodeLowPassCoefficient = std::clamp (diodeLowCutRadians / static_cast<float> (sampleRate), 0.0f, 1.0f);
    computeAllpassCoefficients();
    mapResonance();

    cascadeStale = allpassStale = refreshNeeded = false;

    crossfadeLength = std::max (1, static_cast<int> (sampleRate * 0.005 + 0.5));
    crossfadeRemaining = 0;
    pending = false;
    updateLadderReady();
}

void VoiceFilter::clearModelStates() noexcept
{
    ladder = {};
    diode = {};
    stateVariant = {};
    diodeLowPass = 0.0f;
    phaseFeedbackState = 0.0f;
    allpassStates.fill (0.0f);
}

void VoiceFilter::flushTinyStates() noexcept
{
    for (auto* states : { &ladder, &diode, &stateVariant })
        flushTinyLanes (*states, tinyState);
    flushTiny (diodeLowPass);
    flushTiny (phaseFeedbackState);
    for (auto& s : allpassStates)
        flushTiny (s);
}

void VoiceFilter::reset() noexcept
{
    clearModelStates();
    crossfadeRemaining = 0;
    pending = false;
    pendingModel = FilterModel::ladder;
    updateLadderReady();
}

void VoiceFilter::setPhaseSpread (float octaves) noexcept
{
    if (! std::isfinite (octaves))
        return;

    phaseSpread = octaves;
    allpassStale = true;
    refreshNeeded = true;
    ladderReady = false;
}

float VoiceFilter::getFeedbackAmount (FilterModel m) const noexcept
{
    switch (m)
    {
        case FilterModel::ladder: return ladderK;
        case FilterModel::diode:  return diodeK;
        case FilterModel::state:  return stateK;
        case FilterModel::phase:  return phaseFeedback;
        default:                  return 0.0f;
    }
}

void VoiceFilter::selectModel (FilterModel newModel) noexcept
{
    if (newModel == model)
    {
        pending = false;
        return;
    }

    if (crossfadeRemaining <= 0)
    {
        oldModel = model;
        model = newModel;
        crossfadeRemaining = crossfadeLength;
        refreshNeeded = true; // the incoming model may have missed cutoff changes
        updateLadderReady();
        return;
    }

    pendingModel = newModel;
    pending = true;
}

void VoiceFilter::snapToCurrentModel() noexcept
{
    oldModel = model;
    crossfadeRemaining = 0;
    pending = false;
    updateLadderReady();
}

bool VoiceFilter::modelRuns (FilterModel m) const noexcept
{
    return model == m || (crossfadeRemaining > 0 && oldModel == m);
}

QUARLOW_ENGINE_CLONES void VoiceFilter::refreshCoefficients() noexcept
{
    // Ladder, diode and state are the models 0 to 2: one compare each for the running model and
    // the one fading out, where the phaser (whose cascade coefficients stay stale) asked three times.
    const auto isCascade = [] (FilterModel m) noexcept { return static_cast<std::uint32_t> (m) <= static_cast<std::uint32_t> (FilterModel::state); };
    if (cascadeStale && (isCascade (model) || (crossfadeRemaining > 0 && isCascade (oldModel))))
    {
        computeCascadeCoefficients();
        cascadeStale = false;
    }

    if (allpassStale && modelRuns (FilterModel::phase))
    {
        computeAllpassCoefficients();
        allpassStale = false;
    }

    refreshNeeded = false;
    ladderReady = ladderSteady;
}

// The other side's filter is pushed the same cutoff: while its coefficients were worked out from
// that cutoff at the same rate, they are this filter's, to the bit.
QUARLOW_ENGINE_CLONES void VoiceFilter::refreshCoefficientsAfter (const VoiceFilter& refreshed) noexcept
{
    if (cascadeStale && ! refreshed.cascadeStale && sameBits (lastCutoff, refreshed.lastCutoff)
        && sameBits (floatSampleRate, refreshed.floatSampleRate) && sameBits (cutoffCeiling, refreshed.cutoffCeiling))
    {
        cascade = refreshed.cascade;
        cascadeStale = false;
        // Without the phaser that was all (the other side's moving cutoff, on every sample).
        if (! modelRuns (FilterModel::phase))
        {
            refreshNeeded = false;
            ladderReady = ladderSteady;
            return;
        }
    }
    refreshCoefficients();
}

// The diode of two filters in lanes: one call for both sides. Each side's four states are one
// 16-byte row: two loads and four shuffles put them into the lanes (the idle lanes carry copies
// of other states, ordinary numbers that no output reads), and four shuffles put them back.
QUARLOW_ENGINE_CLONES void VoiceFilter::runDiodePair (VoiceFilter& a, VoiceFilter& b, float xa, float xb, float& ya, float& yb) noexcept
{
    using Lanes = voiceFilterStages::PairLanes;
    using LaneBits = std::int32_t __attribute__ ((vector_size (16)));
    static_assert (sizeof (CascadeState) == sizeof (Lanes), "a cascade's states are one row of lanes");
    Lanes p, q;
    std::memcpy (&p, &a.diode, sizeof p);
    std::memcpy (&q, &b.diode, sizeof q);
    const Lanes low = __builtin_shufflevector (p, q, 0, 4, 1, 5), high = __builtin_shufflevector (p, q, 2, 6, 3, 7);
    Lanes s1 = low, s2 = __builtin_shufflevector (low, low, 2, 3, 2, 3), s3 = high, s4 = __builtin_shufflevector (high, high, 2, 3, 2, 3);
    const auto& c = a.cascade;
    const Lanes x { xa, xb, 0.0f, 0.0f };
    const float k = a.diodeK;

    const Lanes S = (c.G3 * s1 + c.G2 * s2 + c.G * s3 + s4) * c.inverseOnePlusG;
    Lanes t;
    if (k == 0.0f)
    {
        t = (Lanes) ((LaneBits) S & (LaneBits) Lanes { -0.0f, -0.0f, -0.0f, -0.0f }); // a zero of S's sign
    }
    else
    {
        const auto nonNegative = S >= 0.0f;
        const Lanes argument = nonNegative ? S : S / 0.85f;
        const Lanes saturated = tanhByTableLanes (argument);
        t = nonNegative ? saturated : 0.85f * saturated;
    }
    const Lanes u = x - k * t;

    Lanes y = onePoleStage (u, s1, c.G);
    y = onePoleStage (y, s2, c.G);
    y = onePoleStage (y, s3, c.G);
    y = onePoleStage (y, s4, c.G);

    Lanes lowPass { a.diodeLowPass, b.diodeLowPass, 0.0f, 0.0f };
    lowPass += (y - lowPass) * a.diodeLowPassCoefficient;
    const Lanes out = (y - 0.6f * lowPass) * 0.95f;

    const Lanes firstTwo = __builtin_shufflevector (s1, s2, 0, 4, 1, 5), lastTwo = __builtin_shufflevector (s3, s4, 0, 4, 1, 5);
    p = __builtin_shufflevector (firstTwo, lastTwo, 0, 1, 4, 5);
    q = __builtin_shufflevector (firstTwo, lastTwo, 2, 3, 6, 7);
    std::memcpy (static_cast<void*> (&a.diode), &p, sizeof p);
    std::memcpy (static_cast<void*> (&b.diode), &q, sizeof q);
    a.diodeLowPass = lowPass[0];
    b.diodeLowPass = lowPass[1];
    ya = out[0];
    yb = out[1];
}

QUARLOW_ENGINE_CLONES void VoiceFilter::computeAllpassCoefficients() noexcept
{
    // Six stages spaced geometrically from half to twice the (spread-shifted) cutoff.
    if (phaseSpread != spreadOfFactor)
    {
        spreadOfFactor = phaseSpread;
        spreadFactor = std::exp2 (phaseSpread);
    }
    const float a = spreadFactor;
    const float f = phaseCutoff;
    const float c = 0.5f * f * a;
    // From c >= 1 on, 2 f a / c is exactly 4 (the two products differ by a power of two), and
    // so is the spacing: the power is only taken for the rare lower c.
    const float base = c >= 1.0f ? usualStageSpacing : std::pow (2.0f * f * a, 0.2f);

    // The allpass coefficient (1 - tan w) / (1 + tan w) of a stage prewarped to w is tan(pi/4 - w):
    // one tangent without the quotient, and with w in (0, 0.45 pi] the folded angle stays within
    // +-pi/4, where the tangent needs neither reduction nor a reciprocal. In double throughout, so
    // each coefficient is the correctly rounded float; the tangents are taken two at a time.
    std::array<double, numAllpassStages> angles;
    float fi = c;
    for (auto& angle : angles)
    {
        angle = trig::quarterPi - static_cast<double> (clampCutoff (fi)) * radiansPerHertz;
        fi *= base;
    }
    tangentCount += numAllpassStages;

    static_assert (numAllpassStages % 2 == 0, "the tangents are taken in pairs");
    for (std::size_t i = 0; i < numAllpassStages; i += 2)
    {
        const DoubleLanes t = tanWithinQuarterPiLanes (DoubleLanes { angles[i], angles[i + 1] });
        allpassCoefficients[i] = static_cast<float> (t[0]);
        allpassCoefficients[i + 1] = static_cast<float> (t[1]);
    }
}

float VoiceFilter::processCrossfade (float x) noexcept
{
    const float a = (1.0f - static_cast<float> (crossfadeRemaining) / static_cast<float> (crossfadeLength)) * halfPi;
    const float yc = runModel (model, x);
    const float yo = runModel (oldModel, x);

    if (crossfadeRemaining-- == 1 && pending)
    {
        pending = false;
        if (pendingModel != model)
        {
            oldModel = model;
            model = pendingModel;
            crossfadeRemaining = crossfadeLength;
            refreshNeeded = true;
        }
    }
    updateLadderReady();

    return yo * std::cos (a) + yc * std::sin (a);
}

template <bool flush>
__attribute__ ((always_inline)) inline float VoiceFilter::runDiode (float x) noexcept
{
    auto& st = diode;
    const float G = cascade.G;

    const float S = (cascade.G3 * st.s1 + cascade.G2 * st.s2 + G * st.s3 + st.s4) * cascade.inverseOnePlusG;
    // Softer saturation on the negative side: the asymmetry of a diode ladder.
    const float t = diodeK == 0.0f ? std::copysign (0.0f, S) : S >= 0.0f ? tanhByTable (S) : 0.85f * tanhByTable (S / 0.85f);
    const float u = x - diodeK * t;

    float y = onePoleStage (u, st.s1, G);
    y = onePoleStage (y, st.s2, G);
    y = onePoleStage (y, st.s3, G);
    y = onePoleStage (y, st.s4, G);

    diodeLowPass += (y - diodeLowPass) * diodeLowPassCoefficient;

    if constexpr (flush)
    {
        flushTinyLanes (st, tinyState);
        flushTiny (diodeLowPass);
    }
    return (y - 0.6f * diodeLowPass) * 0.95f;
}

template <bool flush>
__attribute__ ((always_inline)) inline float VoiceFilter::runState (float x) noexcept
{
    auto& st = stateVariant;
    const float G = cascade.G;
    const float u = x - stateK * saturateFeedback (stateK, st.s4);

    float y = onePoleStage (u, st.s1, G);
    y = onePoleStage (y, st.s2, G);
    y = onePoleStage (y, st.s3, G);
    y = onePoleStage (y, st.s4, G);

    if constexpr (flush)
        flushTinyLanes (st, tinyState);
    return 0.85f * y;
}

template <bool flush>
__attribute__ ((always_inline)) inline float VoiceFilter::runPhase (float x) noexcept
{
    float w = x - phaseFeedback * phaseFeedbackState;

    for (std::size_t i = 0; i < allpassStates.size(); ++i)
    {
        const float b = allpassCoefficients[i];
        float& s = allpassStates[i];
        const float o = s - b * w;
        s = b * o + w;
        if constexpr (flush)
            flushTiny (s);
        w = o;
    }

    phaseFeedbackState = w;
    if constexpr (flush)
        flushTiny (phaseFeedbackState);
    return x + (w - x) * phaseNotchDepth * phaseMix;
}

// The models other than the ladder inline here: one call per sample rather than two.
template <bool flush>
QUARLOW_ENGINE_CLONES float VoiceFilter::runModel (FilterModel m, float x) noexcept
{
    switch (m)
    {
        case FilterModel::ladder: return runLadder<flush> (x);
        case FilterModel::diode:  return runDiode<flush> (x);
        case FilterModel::state:  return runState<flush> (x);
        case FilterModel::phase:  return runPhase<flush> (x);
        default:                  return x;
    }
}

template float VoiceFilter::runModel<true> (FilterModel, float) noexcept;
template float VoiceFilter::runModel<false> (FilterModel, float) noexcept;
} // namespace quarlow::dsp
