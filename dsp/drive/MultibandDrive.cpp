#include "MultibandDrive.h"
#include "FoldCurvePair.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTableLanes.h"
#include "dsp/maths/PiecewiseTableLanes.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <type_traits>
#include <utility>

// The crossovers' split pair passes its 256-bit vectors only between functions forced inline
// (LinkwitzRileyCrossover.h); the compiler's calling-convention note on them has no bearing here.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quarlow::dsp
{
void MultibandDrive::prepare (double oversampledRate) noexcept
{
    sampleRate = (std::isfinite (oversampledRate) && oversampledRate > 0.0) ? oversampledRate : 44100.0;

    crossover1.prepare (sampleRate);
    crossover2.prepare (sampleRate);
    crossover1.setCutoff (lowCrossover);
    crossover2.setCutoff (highCrossover);
    crossover1.reset();
    crossover2.reset();

    for (auto& shaper : shapers)
        shaper.prepare (sampleRate);

    reset();
}

bool MultibandDrive::hasSameStateAs (const MultibandDrive& o) const noexcept
{
    bool same = sameBits (sampleRate, o.sampleRate) && enabled == o.enabled && sameBits (mix, o.mix)
                && sameBits (lowCrossover, o.lowCrossover) && sameBits (highCrossover, o.highCrossover)
                && crossover1.hasSameStateAs (o.crossover1) && crossover2.hasSameStateAs (o.crossover2);
    for (int band = 0; band < numBands && same; ++band)
    {
        const auto b = (std::size_t) band;
        same = sameBits (bandDrives[b], o.bandDrives[b]) && bandModes[b] == o.bandModes[b] && shapers[b].hasSameStateAs (o.shapers[b]);
    }
    return same;
}

void MultibandDrive::reset() noexcept
{
    crossover1.reset();
    crossover2.reset();
    for (auto& shaper : shapers)
        shaper.reset();
}

void MultibandDrive::setEnabled (bool shouldBeOn) noexcept
{
    if (shouldBeOn == enabled)
        return;
    enabled = shouldBeOn;
    if (! enabled)
        reset();
}

void MultibandDrive::setMix (float newMix) noexcept
{
    if (! std::isfinite (newMix))
        return;
    const float clamped = std::clamp (newMix, 0.0f, 1.0f);
    if (std::abs (clamped - mix) > 1.0e-6f)
        mix = clamped;
}

void MultibandDrive::setCrossover (CrossoverPoint point, float hz) noexcept
{
    if (! std::isfinite (hz))
        return;

    const bool low = point == lowCrossoverPoint;
    const float clamped = low ? std::clamp (hz, 20.0f, 2000.0f) : std::clamp (hz, 200.0f, 20000.0f);
    float& stored = low ? lowCrossover : highCrossover;
    if (std::abs (clamped - stored) <= 1.0e-6f)
        return;

    stored = clamped;
    (low ? crossover1 : crossover2).setCutoff (clamped);
}

void MultibandDrive::setBandDrive (int band, float driveDb) noexcept
{
    if (! std::isfinite (driveDb))
        return;
    const auto index = (size_t) clampBand (band);
    const float clamped = std::clamp (driveDb, 0.0f, DriveShaper::maxDriveDb);
    if (std::abs (clamped - bandDrives[index]) <= 1.0e-6f)
        return;
    bandDrives[index] = clamped;
    shapers[index].setDrive (clamped);
}

void MultibandDrive::setBandMode (int band, int mode) noexcept
{
    const auto index = (size_t) clampBand (band);
    if (mode == bandModes[index])
        return;
    bandModes[index] = mode;
    shapers[index].selectMode (mode);
}

DriveMode MultibandDrive::resolveBandMode (int bandModeChoice, DriveMode mainMode) noexcept
{
    switch (bandModeChoice)
    {
        case 1: return DriveMode::soft;
        case 2: return DriveMode::diode;
        case 3: return DriveMode::fold;
        default: return mainMode;
    }
}

float MultibandDrive::process (float x) noexcept { return enabled ? processEnabled<true> (x) : x; }

template <bool flush, LinkwitzRileyCrossover::Turn turn>
inline float MultibandDrive::processEnabled (float x) noexcept
{
    // The crossovers and shapers keep running at mix 0, so that raising the mix picks up live
    // states instead of stale ones.
    const auto bands = splitBandsWith<flush, turn> (x);
    const float dry = bands.low + bands.mid + bands.high;
    const float wet = shapers[lowBand].processInline (bands.low)
                      + shapers[midBand].processInline (bands.mid)
                      + shapers[highBand].processInline (bands.high);
    return dry + (wet - dry) * mix;
}

QUARLOW_ENGINE_CLONES void MultibandDrive::processInPlace (float* samples, int count) noexcept
{
    if (! enabled)
        return;
    // Two samples at a time, so that the crossovers' histories stay in place; an odd last one
    // shifts them.
    const auto twoAtATime = [samples, count] (auto&& body) noexcept
    {
        int i = 0;
        for (; i + 1 < count; i += 2)
        {
            samples[i] = body (samples[i], std::integral_constant<Turn, Turn::first> {});
            samples[i + 1] = body (samples[i + 1], std::integral_constant<Turn, Turn::second> {});
        }
        if (i < count)
            samples[i] = body (samples[i], std::integral_constant<Turn, Turn::shift> {});
    };
    // Nothing changes the bands' paths within a stretch but a crossfade, which only a mode
    // change starts: the common case, every band soft and steady, is tested once.
    if (shapers[lowBand].isSteadySoft() && shapers[midBand].isSteadySoft() && shapers[highBand].isSteadySoft())
    {
        twoAtATime ([this] (float x, auto turn) noexcept
        {
            const auto bands = splitBandsWith<false, decltype (turn)::value> (x);
            const float dry = bands.low + bands.mid + bands.high;
            const float wet = shapers[lowBand].processSteadySoft (bands.low) + shapers[midBand].processSteadySoft (bands.mid)
                              + shapers[highBand].processSteadySoft (bands.high);
            return dry + (wet - dry) * mix;
        });
    }
    else if (std::all_of (shapers.begin(), shapers.end(), [] (const DriveShaper& s) noexcept
                          { return s.isSteadySoft() || s.isSteadyFold() || s.isSteadyBypass(); }))
    {
        processSteadyBands (samples, count);
    }
    else
    {
        twoAtATime ([this] (float x, auto turn) noexcept { return processEnabled<false, decltype (turn)::value> (x); });
    }
    crossover1.flushTinyStates();
    crossover2.flushTinyStates();
}

namespace
{
// The soft curve at a point (a step too small to average over) for four lanes, each lane the
// shaper's scalar arithmetic: tanh (u) / a, tanh from the table of tanh (v) / v, beyond it from
// the exponential form.
using Quad = piecewiseTable::Quad;
using piecewiseTable::QuadMask;
using piecewiseTable::magnitudeOf;
__attribute__ ((always_inline)) inline Quad softCurveAtPointQuad (Quad u, Quad gain) noexcept
{
    const Quad magnitude = magnitudeOf (u);
    const Quad below = Quad {} + __builtin_nextafter (tanhTable::end, 0.0);
    Quad t = u * piecewiseTable::evaluateQuad<tanhTable::piecesPerUnit> (tanhTable::table, magnitude < below ? magnitude : below);
    const QuadMask inRange = magnitude < tanhTable::end;
    const auto halves = __builtin_shufflevector (inRange, inRange, 0, 1) & __builtin_shufflevector (inRange, inRange, 2, 3);
    if (! (halves[0] & halves[1]))
        for (int lane = 0; lane < 4; ++lane)
            if (! (std::abs (u[lane]) < tanhTable::end))
                t[lane] = fastTanh (u[lane]);
    return t / gain;
}

using piecewiseTable::allOf;
using piecewiseTable::anyOf;

__m128d select (__m128d mask, __m128d ifSet, __m128d ifClear) noexcept
{
    return _mm_or_pd (_mm_and_pd (mask, ifSet), _mm_andnot_pd (mask, ifClear));
}

double upperLane (__m128d v) noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
float secondLane (__m128 v) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (v, v, 1)); }
} // namespace

QUARLOW_ENGINE_CLONES void MultibandDrive::processSteadyBands (float* samples, int count) noexcept
{
    // The stretch in pieces, each in three passes as in processLanes: the crossovers, each band's
    // shaper, the mix. A band on the fold curve then takes four samples at a time as the lanes
    // of vectors (its curve needs only each sample and the one before it), each lane the scalar
    // arithmetic to the bit.
    using Quad = double __attribute__ ((vector_size (32)));
    using Floats = float __attribute__ ((vector_size (16)));
    constexpr int pieceLength = 64; // even, so that the crossovers' samples stay in pairs
    // Each band's samples from index 1 on; index 0 holds the sample before them.
    alignas (16) std::array<std::array<float, pieceLength + 1>, numBands> bands;
    alignas (16) std::array<std::array<float, pieceLength>, numBands> outputs;
    std::array<const float*, numBands> shaped;
    for (std::size_t band = 0; band < numBands; ++band)
    {
        bands[band][0] = shapers[band].getHistory().lastInput;
        shaped[band] = shapers[band].isSteadyBypass() ? bands[band].data() + 1 : outputs[band].data();
    }
    // The two crossovers run as one vector of four lanes, the second a sample behind the first
    // (it splits the first one's high band): each step takes the first crossover's split of a
    // sample and the second one's of the sample before, with the low band's phase match of that
    // one. The first crossover's first sample of a piece and the second one's last run alone.
    using SplitPair = LinkwitzRileyCrossover::SplitPair;
    using SplitQuad = SplitPair::Quad;
    double firstLow = 0.0, firstHigh = 0.0; // the first crossover's bands of the sample before
    const auto store = [&] (std::size_t k, double low, double mid, double high) noexcept QUARLOW_INLINE_LAMBDA
    {
        bands[lowBand][k] = static_cast<float> (low);
        bands[midBand][k] = static_cast<float> (mid);
        bands[highBand][k] = static_cast<float> (high);
    };
    const auto chainStep = [&] (SplitPair& chain, int i, int at, auto turnConstant) noexcept QUARLOW_INLINE_LAMBDA
    {
        constexpr Turn turn = decltype (turnConstant)::value;
        const double x = samples[i];
        const SplitQuad out = chain.process<turn> (SplitQuad { x, x, firstHigh, firstHigh });
        const double low = crossover2.allpassUnflushed<turn> (firstLow);
        store ((std::size_t) at, low, out[2], out[3]);
        firstLow = out[0];
        firstHigh = out[1];
    };
    // A soft band four samples at a time, as processLanes does for both sides' two: log cosh at
    // a step's end only where some lane's step is long enough to average over, the cache each
    // lane's last such step. The lanes take log cosh at a step's start afresh, which is the
    // cached value only where the cache holds the table's value: everywhere but in a shaper's
    // first state, which takes the scalar curve.
    std::array<bool, numBands> softInLanes {}, previousKnown {};
    std::array<double, numBands> previousU {}, previousLogCosh {}, cacheArgument {}, cacheValue {};
    for (std::size_t band = 0; band < numBands; ++band)
    {
        const auto h = shapers[band].getHistory();
        softInLanes[band] = shapers[band].isSteadySoft() && sameBits (h.cacheValue, logCoshByTable (h.cacheArgument));
        if (! softInLanes[band])
            continue;
        const double u1 = static_cast<double> (shapers[band].getDriveGain()) * static_cast<double> (h.lastInput);
        previousU[band] = u1;
        previousLogCosh[band] = u1 == h.cacheArgument ? h.cacheValue : logCoshByTable (u1);
        previousKnown[band] = true;
        cacheArgument[band] = h.cacheArgument;
        cacheValue[band] = h.cacheValue;
    }
    const auto soft = [&] (std::size_t band, const float* in, float* y, int length) noexcept QUARLOW_INLINE_LAMBDA
    {
        const double gain = shapers[band].getDriveGain();
        const Quad g = { gain, gain, gain, gain };
        for (int at = 0; at < length; at += 4)
        {
            // An incomplete last group repeats its last sample: a zero step, which changes
            // nothing, and its results go nowhere.
            const int valid = std::min (4, length - at);
            Floats x;
            if (valid == 4)
                std::memcpy (&x, in + at + 1, sizeof x);
            else
                for (int lane = 0; lane < 4; ++lane)
                    x[lane] = in[at + 1 + std::min (lane, valid - 1)];
            const Quad u = g * __builtin_convertvector (x, Quad);
            const Quad u1 = { previousU[band], u[0], u[1], u[2] };
            const Quad difference = u - u1;
            const QuadMask small = magnitudeOf (difference) < 0.001;
            Quad out {};
            const bool allSmall = allOf (small);
            if (! allSmall)
            {
                const Quad reciprocal = 1.0 / (g * difference);
                const Quad current = logCoshByTableQuad (u);
                if (! previousKnown[band])
                    previousLogCosh[band] = logCoshByTable (previousU[band]);
                const Quad before = { previousLogCosh[band], current[0], current[1], current[2] };
                out = (current - before) * reciprocal;
                for (int lane = 3; lane >= 0; --lane)
                    if (! small[lane])
                    {
                        cacheArgument[band] = u[lane];
                        cacheValue[band] = current[lane];
                        break;
                    }
                previousLogCosh[band] = current[3];
            }
            if (anyOf (small))
                out = small ? softCurveAtPointQuad (u, g) : out;
            previousKnown[band] = ! allSmall;
            previousU[band] = u[3];
            const Floats shapedLanes = __builtin_convertvector (out, Floats);
            if (valid == 4)
                std::memcpy (y + at, &shapedLanes, sizeof shapedLanes);
            else
                for (int lane = 0; lane < valid; ++lane)
                    y[at + lane] = shapedLanes[lane];
        }
    };
    const auto fold = [&] (DriveShaper& shaper, const float* in, float* y, int length) noexcept QUARLOW_INLINE_LAMBDA
    {
        const auto& c = foldQuadConstantsInMemory();
        const double g = DriveShaper::foldGainOf (shaper); // held over the stretch
        const Quad gain = { g, g, g, g };
        int at = 0;
        for (; at + 4 <= length; at += 4)
        {
            Floats x, previous;
            std::memcpy (&x, in + at + 1, sizeof x);
            std::memcpy (&previous, in + at, sizeof previous);
            const auto [folded, common] = steadyFoldLanes<true> (gain, __builtin_convertvector (x, Quad), __builtin_convertvector (previous, Quad), c);
            const Floats out = __builtin_convertvector (folded, Floats);
            std::memcpy (y + at, &out, sizeof out);
            const auto halves = __builtin_shufflevector (common, common, 0, 1) & __builtin_shufflevector (common, common, 2, 3);
            if (! (halves[0] & halves[1]))
            {
                // The scalar curve for the rare lane, from its own previous input (the history
                // is set right after the loop).
                for (int lane = 0; lane < 4; ++lane)
                {
                    if (common[lane])
                        continue;
                    auto h = shaper.getHistory();
                    h.lastInput = in[at + lane];
                    shaper.setHistory (h);
                    y[at + lane] = shaper.processInline (in[at + lane + 1]);
                }
            }
        }
        auto h = shaper.getHistory();
        h.lastInput = in[at];
        if (at > 0)
            h.lastOutput = y[at - 1];
        shaper.setHistory (h);
        for (; at < length; ++at)
            y[at] = shaper.processInline (in[at + 1]);
    };
    using Shift = std::integral_constant<Turn, Turn::shift>;
    using First = std::integral_constant<Turn, Turn::first>;
    using Second = std::integral_constant<Turn, Turn::second>;
    for (int begin = 0; begin < count; begin += pieceLength)
    {
        const int length = std::min (pieceLength, count - begin);
        const auto first = crossover1.splitUnflushed (samples[begin]);
        firstLow = first.low;
        firstHigh = first.high;
        int at = 1;
        {
            SplitPair chain (crossover1, crossover2);
            for (; at + 1 < length; at += 2)
            {
                chainStep (chain, begin + at, at, First {});
                chainStep (chain, begin + at + 1, at + 1, Second {});
            }
            if (at < length) // an odd last step
                chainStep (chain, begin + at, at, Shift {});
            chain.storeTo (crossover1, crossover2);
        }
        const auto last = crossover2.splitUnflushed (firstHigh);
        store ((std::size_t) length, crossover2.allpassUnflushed (firstLow), last.low, last.high);
        for (std::size_t band = 0; band < numBands; ++band)
        {
            auto& shaper = shapers[band];
            const float* const in = bands[band].data();
            float* const y = outputs[band].data();
            if (shaper.isSteadySoft() && softInLanes[band])
                soft (band, in, y, length);
            else if (shaper.isSteadySoft())
                for (at = 0; at < length; ++at)
                    y[at] = shaper.processSteadySoft (in[at + 1]);
            else if (shaper.isSteadyFold())
                fold (shaper, in, y, length);
        }
        for (at = 0; at < length; ++at)
        {
            const auto k = (std::size_t) at + 1;
            const float dry = bands[lowBand][k] + bands[midBand][k] + bands[highBand][k];
            const float wet = shaped[lowBand][at] + shaped[midBand][at] + shaped[highBand][at];
            samples[begin + at] = dry + (wet - dry) * mix;
        }
        for (auto& band : bands)
            band[0] = band[(std::size_t) length];
    }
    for (std::size_t band = 0; band < numBands; ++band)
    {
        if (count <= 0)
            break;
        auto h = shapers[band].getHistory();
        if (shapers[band].isSteadyBypass()) // what passing each sample would have left
            h.lastInput = h.lastOutput = bands[band][0];
        else if (softInLanes[band])
        {
            h.lastInput = bands[band][0];
            h.lastOutput = shaped[band][(std::size_t) (count - 1) % pieceLength];
            h.cacheArgument = cacheArgument[band];
            h.cacheValue = cacheValue[band];
        }
        else
            continue;
        shapers[band].setHistory (h);
    }
}

bool MultibandDrive::bandRunsSoftInLanes (const DriveShaper& s, const DriveShaper& t) noexcept
{
    return s.isSteadySoft() && t.isSteadySoft() && sameBits (s.getDriveGain(), t.getDriveGain());
}

bool MultibandDrive::runAsLanes (const MultibandDrive& a, const MultibandDrive& b) noexcept
{
    if (! (a.enabled && b.enabled && sameBits (a.mix, b.mix) && a.crossover1.hasSameCoefficientsAs (b.crossover1)
           && a.crossover2.hasSameCoefficientsAs (b.crossover2)))
        return false;
    int ownBands = 0;
    for (std::size_t band = 0; band < numBands; ++band)
    {
        const auto& s = a.shapers[band];
        const auto& t = b.shapers[band];
        if (! bandRunsSoftInLanes (s, t))
        {
            ownBands += (s.isSteadyBypass() && t.isSteadyBypass()) ? 0 : 1;
            continue;
        }
        // The lanes take log cosh at a step's start afresh, which is the cached value only where
        // the cache holds the table's value: everywhere but in a shaper's first state.
        for (const auto* shaper : { &s, &t })
        {
            const auto h = shaper->getHistory();
            if (! sameBits (h.cacheValue, logCoshByTable (h.cacheArgument)))
                return false;
        }
    }
    return ownBands < numBands; // with every band on its own shapers, the lanes would only add work
}

// Arrays of the processor's vector types: the attribute the compiler says it drops from them is
// their alignment, which the arrays keep all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
template <unsigned softBands, unsigned ownBands>
QUARLOW_ENGINE_CLONES void MultibandDrive::processLanes (MultibandDrive& a, MultibandDrive& b, float* first, float* second, int count) noexcept
{
    using Lanes = LinkwitzRileyCrossover::Lanes;
    constexpr auto isSoft = [] (std::size_t band) { return (softBands >> band & 1u) != 0; };
    constexpr auto isOwn = [] (std::size_t band) { return (ownBands >> band & 1u) != 0; };

    // Each soft band's shapers in lanes, two samples of both sides at a time: the step's start
    // u1 = a x1 and log cosh there; from then on each step's end is the next one's start. Log
    // cosh at a step's end is worked out only where a lane's step is long enough to average over
    // (as the scalar curve does): after two samples of small steps on every lane, the next
    // step's start is taken afresh. The shapers' cache holds the last step long enough to
    // average over, in each lane.
    std::array<DriveShaper::History, numBands> historyA, historyB;
    std::array<__m128d, numBands> gain {}, uPrevious {}, logCoshPrevious {}, cacheArgument {}, cacheValue {};
    std::array<bool, numBands> logCoshPreviousKnown {};
    for (std::size_t band = 0; band < numBands; ++band)
    {
        if (isOwn (band))
            continue;
        historyA[band] = a.shapers[band].getHistory();
        historyB[band] = b.shapers[band].getHistory();
        if (! isSoft (band))
            continue;
        const double g = a.shapers[band].getDriveGain();
        const auto& ha = historyA[band];
        const auto& hb = historyB[band];
        const double ua = g * static_cast<double> (ha.lastInput), ub = g * static_cast<double> (hb.lastInput);
        gain[band] = _mm_set1_pd (g);
        uPrevious[band] = _mm_set_pd (ub, ua);
        logCoshPrevious[band] = _mm_set_pd (ub == hb.cacheArgument ? hb.cacheValue : logCoshByTable (ub),
                                            ua == ha.cacheArgument ? ha.cacheValue : logCoshByTable (ua));
        logCoshPreviousKnown[band] = true;
        cacheArgument[band] = _mm_set_pd (hb.cacheArgument, ha.cacheArgument);
        cacheValue[band] = _mm_set_pd (hb.cacheValue, ha.cacheValue);
    }

    const float mix = a.mix; // in a local: the stores of the output might otherwise alias it
    using SplitPair = LinkwitzRileyCrossover::SplitPair;
    using Quad = SplitPair::Quad;
    SplitPair lowSplit (a.crossover1, b.crossover1), highSplit (a.crossover2, b.crossover2);
    LinkwitzRileyCrossover::AllpassPair allpass (a.crossover2, b.crossover2);
    using Turn = LinkwitzRileyCrossover::Turn;

    // The stretch in pieces, each in three passes: the crossovers, then each band's shapers, then
    // the mix. Each pass holds only its own states in registers, where one pass doing all of it
    // kept spilling them; every band's arithmetic stays that of its samples in order.
    // A band's samples lie as both sides of a sample after one another, so that one load or store
    // takes two samples of both sides, as the shapers' lanes and the mix want them.
    constexpr int pieceLength = 64; // even, so that the crossovers' samples stay in pairs
    using Floats = std::array<float, 2 * pieceLength>;
    alignas (32) std::array<Floats, numBands> bands, outputs;
    using FloatPair2 = float __attribute__ ((vector_size (8)));
    using Float4 = float __attribute__ ((vector_size (16)));
    struct Parts
    {
        Lanes low;
        Float4 midAndHigh; // both sides' mid and high: the first side's, then the second one's
    };
    const auto split = [&] (int i, auto turnConstant) noexcept QUARLOW_INLINE_LAMBDA -> Parts
    {
        constexpr Turn turn = decltype (turnConstant)::value;
        // Lanes: the first side's low and high, then the second side's.
        const Lanes xz = __builtin_convertvector ((FloatPair2 { first[i], second[i] }), Lanes);
        const Quad lowAndHigh = lowSplit.process<turn> (__builtin_shufflevector (xz, xz, 0, 0, 1, 1));
        const Quad high = highSplit.process<turn> (__builtin_shufflevector (lowAndHigh, lowAndHigh, 1, 1, 3, 3));
        const Lanes low = allpass.process<turn> (__builtin_shufflevector (lowAndHigh, lowAndHigh, 0, 2));
        return { low, __builtin_convertvector (high, Float4) };
    };
    const auto store4 = [] (float* to, Float4 v) noexcept QUARLOW_INLINE_LAMBDA { std::memcpy (to, &v, sizeof v); };
    // Two samples from the start of a pair: 16-byte aligned.
    const auto load4 = [] (const float* from) noexcept QUARLOW_INLINE_LAMBDA { return _mm_load_ps (from); };
    // A band's shaped samples: its shapers' outputs, or its own samples where it passes at 0 dB.
    const auto shaped = [&] (std::size_t band) noexcept QUARLOW_INLINE_LAMBDA -> const Floats&
    { return isSoft (band) || isOwn (band) ? outputs[band] : bands[band]; };
    const auto shapeBand = [&] (std::size_t band, int length) noexcept QUARLOW_INLINE_LAMBDA
    {
        const float* const in = bands[band].data();
        float* const y = outputs[band].data();
        if (isOwn (band))
        {
            auto& s = a.shapers[band];
            auto& t = b.shapers[band];
            if (s.isSteadyFold() && t.isSteadyFold() && sameBits (s.getDriveGain(), t.getDriveGain()))
            {
                // Two samples of both sides at a time as the four lanes of vectors (the curve
                // needs only each sample and the one before it), each lane the scalar curve.
                const auto& c = foldQuadConstantsInMemory();
                const double g = DriveShaper::foldGainOf (s); // held over the stretch
                const Quad foldGain = { g, g, g, g };
                DriveShaper* const sides[2] = { &s, &t };
                // The inputs before: the last two samples' second one, in lanes 2 and 3.
                __m128 previous = _mm_setr_ps (0.0f, 0.0f, s.getHistory().lastInput, t.getHistory().lastInput);
                int at = 0;
                for (; at + 2 <= length; at += 2)
                {
                    const auto k = (std::size_t) at;
                    const __m128 x = load4 (in + 2 * k);
                    const __m128 before = _mm_shuffle_ps (previous, x, _MM_SHUFFLE (1, 0, 3, 2));
                    const auto [folded, common] = steadyFoldLanes<true> (foldGain, __builtin_convertvector (x, Quad), __builtin_convertvector (before, Quad), c);
                    store4 (y + 2 * k, __builtin_convertvector (folded, Float4));
                    const auto halves = __builtin_shufflevector (common, common, 0, 1) & __builtin_shufflevector (common, common, 2, 3);
                    if (! (halves[0] & halves[1]))
                    {
                        // The scalar curve for the rare lane, on its side's shaper from the lane's
                        // previous input (the histories are set after the loop).
                        for (int lane = 0; lane < 4; ++lane)
                        {
                            if (common[lane])
                                continue;
                            auto& shaper = *sides[lane & 1];
                            auto h = shaper.getHistory();
                            h.lastInput = before[lane];
                            shaper.setHistory (h);
                            y[2 * k + (std::size_t) lane] = shaper.processInline (x[lane]);
                        }
                    }
                    previous = x;
                }
                for (int side = 0; side < 2; ++side)
                {
                    auto h = sides[side]->getHistory();
                    h.lastInput = previous[2 + side];
                    if (at > 0)
                        h.lastOutput = y[2 * (std::size_t) (at - 1) + (std::size_t) side];
                    sides[side]->setHistory (h);
                }
                if (at < length) // an odd last sample
                {
                    const auto k = 2 * (std::size_t) at;
                    const auto [p, q] = DriveShaper::processSteadyFoldPair (s, t, in[k], in[k + 1], g);
                    y[k] = p;
                    y[k + 1] = q;
                }
                return;
            }
            for (std::size_t k = 0; k < 2 * (std::size_t) length; k += 2)
            {
                y[k] = a.shapers[band].processInline (in[k]);
                y[k + 1] = b.shapers[band].processInline (in[k + 1]);
            }
            return;
        }
        if (! isSoft (band)) // a band at 0 dB passes: the mix and the history read its input
            return;
        const Quad g = { gain[band][0], gain[band][0], gain[band][0], gain[band][0] };
        __m128d previousU = uPrevious[band], previousLogCosh = logCoshPrevious[band];
        bool previousKnown = logCoshPreviousKnown[band];
        __m128d argument = cacheArgument[band], value = cacheValue[band];
        for (int at = 0; at < length; at += 2)
        {
            // Lanes: both sides at this sample, then at the next (again this one for an odd last
            // sample, as the split leaves it: its step there is zero, it changes nothing, and its
            // results go nowhere).
            const auto k = (std::size_t) at;
            const __m128 x = load4 (in + 2 * k);
            const Quad u = g * __builtin_convertvector (x, Quad);
            const Quad u1 = __builtin_shufflevector ((Lanes) previousU, __builtin_shufflevector (u, u, 0, 1), 0, 1, 2, 3);
            const Quad difference = u - u1;
            const QuadMask small = magnitudeOf (difference) < 0.001;
            Quad out {};
            const bool allSmall = allOf (small);
            if (! allSmall)
            {
                const Quad reciprocal = 1.0 / (g * difference);
                const Quad current = logCoshByTableQuad (u);
                if (! previousKnown)
                    previousLogCosh = logCoshByTableLanes (previousU);
                const Quad before = __builtin_shufflevector ((Lanes) previousLogCosh, __builtin_shufflevector (current, current, 0, 1), 0, 1, 2, 3);
                out = (current - before) * reciprocal;
                // The cache takes each lane's last step long enough to average over.
                const auto longLow = (__m128d) ~__builtin_shufflevector (small, small, 0, 1);
                const auto longHigh = (__m128d) ~__builtin_shufflevector (small, small, 2, 3);
                const auto low = [] (Quad v) noexcept { return (__m128d) __builtin_shufflevector (v, v, 0, 1); };
                const auto high = [] (Quad v) noexcept { return (__m128d) __builtin_shufflevector (v, v, 2, 3); };
                argument = select (longHigh, high (u), select (longLow, low (u), argument));
                value = select (longHigh, high (current), select (longLow, low (current), value));
                previousLogCosh = high (current);
            }
            if (anyOf (small))
                out = small ? softCurveAtPointQuad (u, g) : out;
            previousKnown = ! allSmall;
            previousU = (__m128d) __builtin_shufflevector (u, u, 2, 3);
            store4 (y + 2 * k, __builtin_convertvector (out, Float4));
        }
        uPrevious[band] = previousU;
        logCoshPrevious[band] = previousLogCosh;
        logCoshPreviousKnown[band] = previousKnown;
        cacheArgument[band] = argument;
        cacheValue[band] = value;
    };
    using Shift = std::integral_constant<Turn, Turn::shift>;
    using First = std::integral_constant<Turn, Turn::first>;
    using Second = std::integral_constant<Turn, Turn::second>;
    for (int begin = 0; begin < count; begin += pieceLength)
    {
        const int length = std::min (pieceLength, count - begin);
        int at = 0;
        for (; at + 1 < length; at += 2)
        {
            // Two samples' bands converted and stored together.
            const Parts p = split (begin + at, First {});
            const Parts q = split (begin + at + 1, Second {});
            const auto k = 2 * (std::size_t) at;
            store4 (&bands[lowBand][k], __builtin_convertvector (__builtin_shufflevector (p.low, q.low, 0, 1, 2, 3), Float4));
            store4 (&bands[midBand][k], __builtin_shufflevector (p.midAndHigh, q.midAndHigh, 0, 2, 4, 6));
            store4 (&bands[highBand][k], __builtin_shufflevector (p.midAndHigh, q.midAndHigh, 1, 3, 5, 7));
        }
        if (at < length) // the stretch's odd last sample, twice: the soft bands read it as a pair
        {
            const Parts p = split (begin + at, Shift {});
            const auto k = 2 * (std::size_t) at;
            store4 (&bands[lowBand][k], __builtin_convertvector (__builtin_shufflevector (p.low, p.low, 0, 1, 0, 1), Float4));
            store4 (&bands[midBand][k], __builtin_shufflevector (p.midAndHigh, p.midAndHigh, 0, 2, 0, 2));
            store4 (&bands[highBand][k], __builtin_shufflevector (p.midAndHigh, p.midAndHigh, 1, 3, 1, 3));
        }
        for (std::size_t band = 0; band < numBands; ++band)
            shapeBand (band, length);
        // The mix, four samples of both sides at a time, then two, then one.
        const auto mixed = [&] (std::size_t k, auto lanes) noexcept QUARLOW_INLINE_LAMBDA
        {
            using V = decltype (lanes);
            const auto piece = [&] (const Floats& f) noexcept QUARLOW_INLINE_LAMBDA
            {
                V v;
                std::memcpy (&v, &f[k], sizeof v);
                return v;
            };
            const V dry = piece (bands[0]) + piece (bands[1]) + piece (bands[2]);
            const V wet = piece (shaped (0)) + piece (shaped (1)) + piece (shaped (2));
            return dry + (wet - dry) * mix;
        };
        for (at = 0; at + 4 <= length; at += 4)
        {
            using Float8 = float __attribute__ ((vector_size (32)));
            const Float8 out = mixed (2 * (std::size_t) at, Float8 {});
            store4 (first + begin + at, __builtin_shufflevector (out, out, 0, 2, 4, 6));
            store4 (second + begin + at, __builtin_shufflevector (out, out, 1, 3, 5, 7));
        }
        for (; at < length; ++at)
        {
            const FloatPair2 out = mixed (2 * (std::size_t) at, FloatPair2 {});
            first[begin + at] = out[0];
            second[begin + at] = out[1];
        }
    }
    std::array<__m128, numBands> lastBands {}, lastOutputs {};
    if (count > 0)
    {
        const auto last = 2 * (std::size_t) ((count - 1) % pieceLength);
        for (std::size_t band = 0; band < numBands; ++band)
        {
            lastBands[band] = _mm_setr_ps (bands[band][last], bands[band][last + 1], 0.0f, 0.0f);
            lastOutputs[band] = _mm_setr_ps (shaped (band)[last], shaped (band)[last + 1], 0.0f, 0.0f);
        }
    }

    lowSplit.storeTo (a.crossover1, b.crossover1);
    highSplit.storeTo (a.crossover2, b.crossover2);
    allpass.storeTo (a.crossover2, b.crossover2);
    if (count <= 0)
        return;
    for (std::size_t band = 0; band < numBands; ++band)
    {
        if (isOwn (band)) // its shapers kept their own history
            continue;
        auto& ha = historyA[band];
        auto& hb = historyB[band];
        ha.lastInput = _mm_cvtss_f32 (lastBands[band]);
        hb.lastInput = secondLane (lastBands[band]);
        ha.lastOutput = _mm_cvtss_f32 (lastOutputs[band]);
        hb.lastOutput = secondLane (lastOutputs[band]);
        if (isSoft (band))
        {
            const __m128d argument = cacheArgument[band], value = cacheValue[band];
            ha.cacheArgument = _mm_cvtsd_f64 (argument);
            hb.cacheArgument = upperLane (argument);
            ha.cacheValue = _mm_cvtsd_f64 (value);
            hb.cacheValue = upperLane (value);
        }
        a.shapers[band].setHistory (ha);
        b.shapers[band].setHistory (hb);
    }
}
#pragma GCC diagnostic pop

template <std::size_t... index>
constexpr std::array<MultibandDrive::Kernel, sizeof...(index)> MultibandDrive::makeKernels (std::index_sequence<index...>) noexcept
{
    // Soft bands in the low three bits of the index, own bands in the next three; a band is never
    // both, so such indices share another's kernel and are never used.
    return { &processLanes<(index & 7u) & ~(index >> numBands), (index >> numBands) & 7u>... };
}

const std::array<MultibandDrive::Kernel, 64> MultibandDrive::kernels = makeKernels (std::make_index_sequence<64> {});

void MultibandDrive::processPairInPlace (MultibandDrive& firstUnit, MultibandDrive& secondUnit, float* first, float* second,
                                         int count) noexcept
{
    if (! runAsLanes (firstUnit, secondUnit))
    {
        firstUnit.processInPlace (first, count);
        secondUnit.processInPlace (second, count);
        return;
    }
    unsigned softBands = 0, ownBands = 0;
    for (std::size_t band = 0; band < numBands; ++band)
    {
        const auto& s = firstUnit.shapers[band];
        const auto& t = secondUnit.shapers[band];
        if (bandRunsSoftInLanes (s, t))
            softBands |= 1u << band;
        else if (! (s.isSteadyBypass() && t.isSteadyBypass()))
            ownBands |= 1u << band;
    }
    kernels[softBands + (ownBands << numBands)] (firstUnit, secondUnit, first, second, count);
    for (auto* unit : { &firstUnit, &secondUnit })
    {
        unit->crossover1.flushTinyStates();
        unit->crossover2.flushTinyStates();
    }
}
} // namespace quarlow::dsp
