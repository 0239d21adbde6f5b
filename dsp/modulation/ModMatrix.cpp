/*
 * Turns the matrix parameters into routes and adds each source's mapped, depth-weighted value into
 * per-destination sums, set values and one level factor. bind stores the parameter pointers,
 * updateSnapshot rebuilds the routes when a relevant value has moved, and evaluate works out a
 * whole result from them. For a run of samples, beginChunk first separates routes whose sources
 * hold still from those that move, so that evaluateSplit can redo the moving ones alone. The chunk
 * calls share chunkMode, the list of moving slots and heldResult, so a change of routes needs a
 * new beginChunk.
 */
#include "ModMatrix.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
// A missing parameter reads as 0.
float read (const std::atomic<float>* pointer) noexcept
{
    return pointer != nullptr ? pointer->load (std::memory_order_relaxed) : 0.0f;
}

// A non-finite value reads as 0.
float finiteOrZero (float v) noexcept { return std::isfinite (v) ? v : 0.0f; }

// Keeps the destination within the range that indexes the result arrays and shifts the bit masks.
// A depth of 0 drops the target in every mode, absolute included.
bool targetActs (int destination, float depth) noexcept
{
    return destination > destOff && destination < numModDestinations && depth != 0.0f;
}
} // namespace

void ModMatrix::bind (const VoiceParameterSource& source)
{
    // The watch list still points at the previously bound parameters; an invalid snapshot makes
    // the next updateSnapshot read everything and rebuild it.
    snapshotValues.valid = false;
    for (int n = 0; n < numSlots; ++n)
    {
        auto& p = slotPointers[(std::size_t) n];
        p.source = source.getRawParameterValue (params::modSource (n + 1).id);
        p.mode = source.getRawParameterValue (params::matrixMode (n + 1).id);
        p.curve = source.getRawParameterValue (params::matrixCurve (n + 1).id);
        for (int k = 0; k < numTargets; ++k)
        {
            p.destinations[(std::size_t) k] = source.getRawParameterValue (params::modTargetDest (n + 1, k + 1).id);
            p.depths[(std::size_t) k] = source.getRawParameterValue (params::modTargetDepth (n + 1, k + 1).id);
        }
    }

    for (int m = 0; m < numMacroRoutes; ++m)
    {
        auto& p = macroPointers[(std::size_t) m];
        for (int k = 0; k < numTargets; ++k)
        {
            p.destinations[(std::size_t) k] = source.getRawParameterValue (params::macroTargetDest (m + 1, k + 1).id);
            p.depths[(std::size_t) k] = source.getRawParameterValue (params::macroTargetDepth (m + 1, k + 1).id);
        }
    }

    // The same pointers in snapshot order, a missing parameter as one that reads 0.
    static const std::atomic<float> missing { 0.0f };
    // This order has to match the reads in updateSnapshot: source, mode, curve, destinations and
    // depths for each slot, then destinations and depths for each macro. A watched value finds its
    // parameter by that shared index alone.
    auto next = snapshotSources.begin();
    const auto take = [&next] (const std::atomic<float>* pointer) noexcept { *next++ = pointer != nullptr ? pointer : &missing; };
    const auto takeTargets = [&take] (const RoutePointers& p) noexcept
    {
        for (const auto* destination : p.destinations)
            take (destination);
        for (const auto* depth : p.depths)
            take (depth);
    };
    for (const auto& p : slotPointers)
    {
        take (p.source);
        take (p.mode);
        take (p.curve);
        takeTargets (p);
    }
    for (const auto& p : macroPointers)
        takeTargets (p);
    snapshotBound = true;
}

// Packs the acting targets to the front. Entries past numActiveTargets keep what an earlier
// snapshot left there, so loops over such a route must stop at the count.
void ModMatrix::readTargets (const float* destinationsThenDepths, Route& route) noexcept
{
    route.numActiveTargets = 0;
    route.hasAmpTarget = false;
    for (int k = 0; k < numTargets; ++k)
    {
        const int destination = choiceIndex (finiteOrZero (destinationsThenDepths[k]));
        const float depth = std::clamp (finiteOrZero (destinationsThenDepths[numTargets + k]), -1.0f, 1.0f);
        if (targetActs (destination, depth))
        {
            route.targets[(std::size_t) route.numActiveTargets++] = { destination, depth, destinationUnit (destination) };
            route.hasAmpTarget = route.hasAmpTarget || destination == destAmp;
        }
    }
}

void ModMatrix::updateSnapshot() noexcept
{
    // Most blocks nothing moved: the values are compared as they are read, bit for bit, without
    // a copy first.
    if (snapshotBound && snapshotValues.valid)
    {
        // XOR leaves a bit wherever old and new patterns differ, and the OR collects them.
        // Comparing bits also lets an unchanged NaN count as unchanged, where a float comparison
        // would rebuild on every call.
        std::uint32_t differing = 0;
        for (int j = 0; j < numWatchedValues; ++j)
        {
            const float v = watchedSources[(std::size_t) j]->load (std::memory_order_relaxed);
            std::uint32_t now;
            std::memcpy (&now, &v, sizeof now);
            differing |= now ^ watchedBits[(std::size_t) j];
        }
        if (differing == 0)
            return;
    }

    std::array<float, numSnapshotValues> values;
    float* next = values.data();
    const auto readTargetValues = [&next] (const RoutePointers& p) noexcept
    {
        for (const auto* destination : p.destinations)
            *next++ = read (destination);
        for (const auto* depth : p.depths)
            *next++ = read (depth);
    };
    for (const auto& p : slotPointers)
    {
        *next++ = read (p.source);
        *next++ = read (p.mode);
        *next++ = read (p.curve);
        readTargetValues (p);
    }
    for (const auto& p : macroPointers)
        readTargetValues (p);

    if (snapshotValues.valid && std::memcmp (values.data(), snapshotValues.values.data(), sizeof (values)) == 0)
        return;
    snapshotValues.values = values;
    snapshotValues.valid = true;

    // Only what can alter a route is watched. The depth of a target whose destination is off is
    // left out, so turning it costs no rebuild; choosing a destination later is itself a watched
    // change, and the full read then picks up the current depth.
    numWatchedValues = 0;
    const auto watch = [this, &values] (int index) noexcept
    {
        const auto j = (std::size_t) numWatchedValues++;
        watchedSources[j] = snapshotSources[(std::size_t) index];
        std::memcpy (&watchedBits[j], &values[(std::size_t) index], sizeof (std::uint32_t));
    };
    const auto watchTargets = [&values, &watch] (int first) noexcept
    {
        for (int k = 0; k < numTargets; ++k)
        {
            watch (first + k);
            const int destination = choiceIndex (finiteOrZero (values[(std::size_t) (first + k)]));
            if (destination > destOff && destination < numModDestinations)
                watch (first + numTargets + k);
        }
    };
    for (int n = 0; n < numSlots; ++n)
    {
        const int first = n * (3 + 2 * numTargets);
        watch (first);
        watch (first + 1);
        watch (first + 2);
        watchTargets (first + 3);
    }
    for (int m = 0; m < numMacroRoutes; ++m)
        watchTargets (numSlots * (3 + 2 * numTargets) + m * 2 * numTargets);

    const float* at = values.data();
    for (auto& route : slots)
    {
        route.source = choiceIndex (finiteOrZero (at[0]));
        route.mode = choiceIndex (finiteOrZero (at[1]));
        route.curve = choiceIndex (finiteOrZero (at[2]));
        readTargets (at + 3, route);
        at += 3 + 2 * numTargets;
    }

    for (int m = 0; m < numMacroRoutes; ++m)
    {
        auto& route = macroRoutes[(std::size_t) m];
        // Macros have no source, mode or curve parameters, so these are fixed here and a macro's
        // block of values holds targets only.
        route.source = sourceMacro1 + m;
        route.mode = matrixUp;
        route.curve = curveLinear;
        readTargets (at, route);
        at += 2 * numTargets;
    }
}

// Tests every entry of targets, whatever the incoming numActiveTargets says, so an unused entry
// needs destination off or depth 0 to stay out.
ModMatrix::Route ModMatrix::compact (const Route& route) noexcept
{
    Route result = route;
    result.numActiveTargets = 0;
    result.hasAmpTarget = false;
    for (const auto& target : route.targets)
    {
        if (targetActs (target.destination, target.depth))
        {
            result.targets[(std::size_t) result.numActiveTargets++] = { target.destination, std::clamp (target.depth, -1.0f, 1.0f),
                                                                        destinationUnit (target.destination) };
            result.hasAmpTarget = result.hasAmpTarget || target.destination == destAmp;
        }
    }
    return result;
}

// Bidirectional mode spreads a unipolar source over -1..1, so 0.25 becomes -0.5; the other modes
// fold a bipolar source into 0..1, so -0.5 becomes 0.25. A source already in the range the mode
// asks for passes unchanged.
float ModMatrix::mappedSource (const Route& route, float sourceValue) noexcept
{
    float k = sourceValue;
    const bool bipolar = isBipolarSource (route.source);
    if (route.mode == matrixBidirectional)
        k = bipolar ? k : 2.0f * k - 1.0f;
    else if (bipolar)
        k = k * 0.5f + 0.5f;

    // Squares the size but keeps the sign: -0.5 becomes -0.25, where a plain square would give
    // 0.25.
    if (route.curve == curveExponential)
        k = k * std::abs (k);
    return k;
}

bool ModMatrix::addsNothing (const Route& route, float k) noexcept
{
    // A source at 0 adds nothing: every contribution would be 0. An abs route still sets its
    // destinations, and an amp target still scales (a soft note plays softer).
    return k == 0.0f && route.mode != matrixAbsolute && ! route.hasAmpTarget;
}

// In both forms: a moving source takes its routes here on every sample.
__attribute__ ((always_inline)) inline void ModMatrix::applyRouteInline (const Route& route, float sourceValue, float* slotSum,
                                                                         ModMatrixResult& result) noexcept
{
    const float k = mappedSource (route, sourceValue);
    if (addsNothing (route, k))
        return;

    // The slot's own total, gathered before any destination's unit is applied; the sums get the
    // scaled values.
    float live = 0.0f;
    for (int t = 0; t < route.numActiveTargets; ++t)
    {
        const auto& target = route.targets[(std::size_t) t];
        const int d = target.destination;
        // clear resets only destinations marked here, so an unmarked write would linger into the
        // next result.
        result.touched |= std::uint64_t { 1 } << d;
        float q;

        if (route.mode == matrixAbsolute)
        {
            live += k;
            if (destinationAcceptsSet (d))
            {
                // The mapped source itself becomes the set value; depth plays no part and the sum
                // is left alone. Where several absolute routes reach one destination, the last
                // applied wins.
                result.setValues[(std::size_t) d] = std::clamp (k, 0.0f, 1.0f);
                continue;
            }
            q = k * target.depth;
        }
        else
        {
            q = k * (route.mode == matrixDown ? -target.depth : target.depth);
        }

        live += q;
        if (d == destAmp)
        {
            // The depth sets how far the level follows the source: at depth 0.5 velocity 0 plays
            // at half level and velocity 1 at full. Weighting by the source as well would
            // make the softest note as loud as the hardest.
            const float depth = route.mode == matrixDown ? -target.depth : target.depth;
            const float m = std::min (std::abs (depth), 1.0f);
            // Each amp target multiplies the factor, so two at half level give a quarter. A
            // negative depth turns the response round: at -0.5 a source of 1 gives 0.5 and a
            // source of 0 gives 1.
            result.ampFactor *= (1.0f - m) + m * (depth >= 0.0f ? k : 1.0f - k);
        }
        else
        {
            result.sums[(std::size_t) d] += q * target.unit; // the unit's switch, once per route change
        }
    }

    if (slotSum != nullptr)
        *slotSum += live;
}

QUARLOW_ENGINE_CLONES void ModMatrix::applyRoute (const Route& route, float sourceValue, float* slotSum, ModMatrixResult& result) noexcept
{
    applyRouteInline (route, sourceValue, slotSum, result);
}

namespace
{
float valueOf (const std::array<float, numModSources>& sourceValues, int source) noexcept
{
    return source >= 0 && source < numModSources ? sourceValues[(std::size_t) source] : 0.0f;
}

bool slotActs (const ModMatrix::Route& route) noexcept { return route.source != sourceOff && route.numActiveTargets > 0; }
} // namespace

// Relies on every unmarked entry already being at its default. Each pass drops the lowest set bit:
// a mask of 0b1010 visits destination 1, becomes 0b1000, visits 3 and ends at 0.
void ModMatrix::clear (ModMatrixResult& result) noexcept
{
    for (std::uint64_t mask = result.touched; mask != 0; mask &= mask - 1)
    {
        const auto d = static_cast<std::size_t> (__builtin_ctzll (mask));
        result.setValues[d] = ModMatrixResult::notSet;
        result.sums[d] = 0.0f;
    }
    result.touched = 0;
    result.ampFactor = 1.0f;
    result.slotSums.fill (0.0f);
}

// Slots go in index order, macros after them. The order matters where routes meet: a later
// absolute slot overrides an earlier one, and float sums depend on the order of addition.
void ModMatrix::evaluate (const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept
{
    clear (result);

    for (int n = 0; n < numSlots; ++n)
    {
        const auto& route = slots[(std::size_t) n];
        if (slotActs (route))
            applyRoute (route, valueOf (sourceValues, route.source), &result.slotSums[(std::size_t) n], result);
    }

    for (const auto& route : macroRoutes)
        if (route.numActiveTargets > 0)
            applyRoute (route, valueOf (sourceValues, route.source), nullptr, result);
}

std::uint64_t ModMatrix::destinationsOf (const Route& route) noexcept
{
    std::uint64_t mask = 0;
    for (int t = 0; t < route.numActiveTargets; ++t)
        mask |= std::uint64_t { 1 } << route.targets[(std::size_t) t].destination;
    return mask;
}

// Bit n of heldSources stands for source n. An index out of range counts as moving, and the range
// test comes before the shift.
bool ModMatrix::isHeldSource (std::uint32_t heldSources, int source) noexcept
{
    return source >= 0 && source < numModSources && (heldSources & (std::uint32_t { 1 } << source)) != 0;
}

// Looks at routes, not present values: a moving source that is at 0 now still counts, since it may
// leave 0 at a later sample.
std::uint64_t ModMatrix::movingDestinations (std::uint32_t heldSources) const noexcept
{
    const auto isHeld = [heldSources] (int source) noexcept { return isHeldSource (heldSources, source); };
    std::uint64_t mask = 0;
    for (const auto& route : slots)
        if (slotActs (route) && ! isHeld (route.source))
            mask |= destinationsOf (route);
    for (const auto& route : macroRoutes)
        if (route.numActiveTargets > 0 && ! isHeld (route.source))
            mask |= destinationsOf (route);
    return mask;
}

// Asks the slots alone; a macro source counts only when a slot uses it, not because its macro
// route has targets.
bool ModMatrix::listensTo (int source) const noexcept
{
    for (const auto& route : slots)
        if (slotActs (route) && route.source == source)
            return true;
    return false;
}

// Gives the source whose values movingSumsOf needs for this destination, or -1 if the chunk
// doesn't allow it. The mode is tested first because a full chunk leaves movingReach from an
// earlier one. In a plain chunk a destination has a single moving target, so the first match is
// the only one.
int ModMatrix::aheadSourceOf (int destination) const noexcept
{
    if (chunkMode != ChunkMode::plain || (movingReach & (std::uint64_t { 1 } << destination)) == 0)
        return -1;
    for (int i = 0; i < numMovingSlots; ++i)
    {
        const auto& route = slots[(std::size_t) movingSlots[(std::size_t) i]];
        for (int t = 0; t < route.numActiveTargets; ++t)
            if (route.targets[(std::size_t) t].destination == destination)
                return route.source;
    }
    return -1;
}

// Here sourceValues is a run of count samples of one source, the one aheadSourceOf names, not the
// array of all sources. Stopping at the first matching target is right only in a plain chunk. If
// no moving slot reaches the destination, sums stays unwritten.
QUARLOW_ENGINE_CLONES void ModMatrix::movingSumsOf (int destination, const float* sourceValues, int count, float* sums) const noexcept
{
    for (int i = 0; i < numMovingSlots; ++i)
    {
        const auto& route = slots[(std::size_t) movingSlots[(std::size_t) i]];
        for (int t = 0; t < route.numActiveTargets; ++t)
        {
            const auto& target = route.targets[(std::size_t) t];
            if (target.destination != destination)
                continue;
            // evaluateInChunk's plain form: 0 plus the term, or 0 where the source is at 0, which
            // the term then is too (a signed zero, which the addition makes +0). The mapping is
            // mappedSource's, its form picked once for the run.
            const float depth = route.mode == matrixDown ? -target.depth : target.depth, unit = target.unit;
            const bool bipolar = isBipolarSource (route.source);
            // Form 0 takes the source as it is, 1 stretches a unipolar source for bidirectional
            // mode, and 2 folds a bipolar one for the other modes.
            const int form = route.mode == matrixBidirectional ? (bipolar ? 0 : 1) : (bipolar ? 2 : 0);
            // Mapping and curve arrive as types, so they are settled at compile time and the
            // sample loop carries no tests.
            const auto run = [&] (auto mapping, auto exponential) noexcept QUARLOW_INLINE_LAMBDA
            {
                for (int s = 0; s < count; ++s)
                {
                    float k = sourceValues[s];
                    if constexpr (decltype (mapping)::value == 1)
                        k = 2.0f * k - 1.0f;
                    else if constexpr (decltype (mapping)::value == 2)
                        k = k * 0.5f + 0.5f;
                    if constexpr (decltype (exponential)::value)
                        k = k * std::abs (k);
                    // Depth before unit, as in applyRouteInline; a product of the two worked out
                    // beforehand could round differently.
                    sums[s] = 0.0f + k * depth * unit;
                }
            };
            using Linear = std::false_type;
            using Exponential = std::true_type;
            const bool curved = route.curve == curveExponential;
            if (form == 0)
                curved ? run (std::integral_constant<int, 0> {}, Exponential {}) : run (std::integral_constant<int, 0> {}, Linear {});
            else if (form == 1)
                curved ? run (std::integral_constant<int, 1> {}, Exponential {}) : run (std::integral_constant<int, 1> {}, Linear {});
            else
                curved ? run (std::integral_constant<int, 2> {}, Exponential {}) : run (std::integral_constant<int, 2> {}, Linear {});
            return;
        }
    }
}

// Sources marked in heldSources must keep their values for the whole chunk, since outside full
// mode their routes are applied only here. On return, result already holds the first sample,
// whichever mode was chosen.
void ModMatrix::beginChunk (const std::array<float, numModSources>& sourceValues, std::uint32_t heldSources,
                            ModMatrixResult& result) noexcept
{
    const auto isHeld = [heldSources] (int source) noexcept { return isHeldSource (heldSources, source); };

    // A held route that adds nothing in this chunk's first sample adds nothing in any of them,
    // and touches nothing: it shares no destination with a moving route.
    const auto heldReach = [&sourceValues] (const Route& route) noexcept
    {
        return addsNothing (route, mappedSource (route, valueOf (sourceValues, route.source))) ? std::uint64_t { 0 } : destinationsOf (route);
    };

    std::uint64_t heldDestinations = 0, movingDestinations = 0;
    numMovingSlots = 0;
    for (int n = 0; n < numSlots; ++n)
    {
        const auto& route = slots[(std::size_t) n];
        if (! slotActs (route))
            continue;
        if (isHeld (route.source))
        {
            heldDestinations |= heldReach (route);
        }
        else
        {
            movingDestinations |= destinationsOf (route);
            movingSlots[(std::size_t) numMovingSlots++] = n;
        }
    }
    for (const auto& route : macroRoutes)
    {
        if (route.numActiveTargets == 0)
            continue;
        if (isHeld (route.source))
            heldDestinations |= heldReach (route);
        else
            movingDestinations |= destinationsOf (route);
    }

    // The moving list holds slot numbers only, so a macro route with a moving source has no place
    // in the split and sends the chunk to full.
    bool macrosHeld = true;
    for (const auto& route : macroRoutes)
        macrosHeld = macrosHeld && (route.numActiveTargets == 0 || isHeld (route.source));

    // A destination shared by held and moving routes can't be split either: evaluateSplit puts the
    // moving destinations back to 0, which would lose the held part.
    if ((heldDestinations & movingDestinations) != 0 || ! macrosHeld)
    {
        chunkMode = ChunkMode::full;
        evaluate (sourceValues, result);
        return;
    }

    // The held routes alone, in their usual order: no moving route adds to what they touch.
    clear (heldResult);
    for (int n = 0; n < numSlots; ++n)
    {
        const auto& route = slots[(std::size_t) n];
        if (slotActs (route) && isHeld (route.source))
            applyRoute (route, valueOf (sourceValues, route.source), &heldResult.slotSums[(std::size_t) n], heldResult);
    }
    // No held test is needed: a macro route with targets and a moving source has already taken the
    // full branch.
    for (const auto& route : macroRoutes)
        if (route.numActiveTargets > 0)
            applyRoute (route, valueOf (sourceValues, route.source), nullptr, heldResult);

    chunkMode = numMovingSlots == 0 ? ChunkMode::held : ChunkMode::split;
    movingReach = movingDestinations;
    // Moving routes that only add, each destination reached once: a target's sum is then its
    // one term, written without clearing first.
    bool movingRoutesPlain = true;
    // Collects the destinations met so far. If two moving targets add to destination 5, the second
    // finds bit 5 set and the chunk stays split, since one term no longer makes the sum.
    std::uint64_t reached = 0;
    for (int i = 0; i < numMovingSlots; ++i)
    {
        const int n = movingSlots[(std::size_t) i];
        const auto& route = slots[(std::size_t) n];
        movingRoutesPlain = movingRoutesPlain && route.mode != matrixAbsolute && ! route.hasAmpTarget && route.source >= 0
                            && route.source < numModSources;
        auto& plain = plainRoutes[(std::size_t) i];
        plain.source = route.source;
        plain.slot = n;
        // mappedSource's operations: 2 k - 1 is k * 2 + -1 exactly.
        const bool bipolar = isBipolarSource (route.source);
        const bool doubled = route.mode == matrixBidirectional && ! bipolar;
        const bool halved = route.mode != matrixBidirectional && bipolar;
        plain.scale = doubled ? 2.0f : halved ? 0.5f : 1.0f;
        plain.offset = doubled ? -1.0f : halved ? 0.5f : 0.0f;
        plain.exponential = route.curve == curveExponential;
        plain.count = route.numActiveTargets;
        plain.reach = destinationsOf (route);
        for (int t = 0; t < route.numActiveTargets; ++t)
        {
            const auto& target = route.targets[(std::size_t) t];
            const auto bit = std::uint64_t { 1 } << target.destination;
            movingRoutesPlain = movingRoutesPlain && (reached & bit) == 0;
            reached |= bit;
            plain.destinations[(std::size_t) t] = target.destination;
            plain.depths[(std::size_t) t] = route.mode == matrixDown ? -target.depth : target.depth;
            plain.units[(std::size_t) t] = target.unit;
        }
    }
    if (numMovingSlots > 0 && movingRoutesPlain)
        chunkMode = ChunkMode::plain;
    // The clear comes first because copyHeldPart writes only destinations the held routes touched;
    // sums from an earlier chunk would otherwise remain elsewhere.
    clear (result);
    copyHeldPart (result);
    evaluateInChunk (sourceValues, result);
}

// Overwrites the level factor and slot totals, so it has to run before the moving routes add
// theirs.
void ModMatrix::copyHeldPart (ModMatrixResult& result) const noexcept
{
    for (std::uint64_t mask = heldResult.touched; mask != 0; mask &= mask - 1)
    {
        const auto d = static_cast<std::size_t> (__builtin_ctzll (mask));
        result.setValues[d] = heldResult.setValues[d];
        result.sums[d] = heldResult.sums[d];
    }
    result.touched |= heldResult.touched;
    result.ampFactor = heldResult.ampFactor;
    result.slotSums = heldResult.slotSums;
}

// In split mode, result must be the one beginChunk or the previous call left for this chunk, as
// the held destinations are not written again.
QUARLOW_ENGINE_CLONES void ModMatrix::evaluateSplit (const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept
{
    // evaluateInChunk takes the held and plain chunks inline.
    if (chunkMode != ChunkMode::split)
    {
        evaluate (sourceValues, result);
        return;
    }

    // The held part stands in result: only what the moving routes reach goes back to where the
    // held routes left it (untouched: they share no destination) before they add again. The
    // rest of the clear and the held copy would write what is there.
    for (std::uint64_t mask = movingReach; mask != 0; mask &= mask - 1)
    {
        // Going by movingReach also resets destinations whose route wrote in the last sample but
        // adds nothing in this one.
        const auto d = static_cast<std::size_t> (__builtin_ctzll (mask));
        result.setValues[d] = ModMatrixResult::notSet;
        result.sums[d] = 0.0f;
    }
    result.touched = heldResult.touched;
    // Where a moving route scales the level, no held route does, or the shared destAmp bit would
    // have made the chunk full; the factor then restarts from 1.
    result.ampFactor = heldResult.ampFactor;
    for (int i = 0; i < numMovingSlots; ++i)
    {
        const auto n = (std::size_t) movingSlots[(std::size_t) i];
        // applyRouteInline adds to the slot total, so without this it would grow from sample to
        // sample. The held total is 0 here, as moving slots are not applied to heldResult.
        result.slotSums[n] = heldResult.slotSums[n];
    }
    for (int i = 0; i < numMovingSlots; ++i)
    {
        const int n = movingSlots[(std::size_t) i];
        const auto& route = slots[(std::size_t) n];
        applyRouteInline (route, valueOf (sourceValues, route.source), &result.slotSums[(std::size_t) n], result);
    }
}
} // namespace quarlow::dsp
