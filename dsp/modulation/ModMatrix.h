#pragma once

#include "dsp/parameters/VoiceParameterSource.h"
#include "ModMatrixTypes.h"

#include "parameters/ParameterTable.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace quarlow::dsp
{
// What one evaluation of the matrix produced for one sample.
struct ModMatrixResult
{
    static constexpr float notSet = -1.0f;

    ModMatrixResult() noexcept
    {
        setValues.fill (notSet);
        sums.fill (0.0f);
        slotSums.fill (0.0f);
    }

    std::array<float, numModDestinations> setValues; // 0..1 from an "abs" route, else notSet
    std::array<float, numModDestinations> sums;      // contributions already scaled to their unit
    float ampFactor = 1.0f;
    std::array<float, 8> slotSums;                    // what each slot contributed (live display)

    bool isSet (int destination) const noexcept { return setValues[(std::size_t) destination] >= 0.0f; }
    float set (int destination) const noexcept { return setValues[(std::size_t) destination]; }
    float sum (int destination) const noexcept { return sums[(std::size_t) destination]; }

    // Copies one destination's result to another (osc 2 following osc 1).
    void copy (int to, int from) noexcept
    {
        setValues[(std::size_t) to] = setValues[(std::size_t) from];
        sums[(std::size_t) to] = sums[(std::size_t) from];
        touched |= std::uint64_t { 1 } << to;
    }

    // Destinations written since the last evaluation, so that only those need clearing.
    std::uint64_t touched = 0;
    static_assert (numModDestinations <= 64);
};

// Eight slots and four fixed macro routes, each from one source to up to eight destinations.
// The routing is read from the parameters once per block (snapshot) and evaluated once per
// sample, without allocation or string work.
class ModMatrix
{
public:
    static constexpr int numSlots = params::numMatrixSlots;
    static constexpr int numMacroRoutes = params::numMacros;
    static constexpr int numTargets = params::numTargets;

    struct Target
    {
        int destination = 0;
        float depth = 0.0f;
        float unit = 0.0f; // destinationUnit (destination), set by the matrix when it takes the route
    };

    struct Route
    {
        int source = sourceOff;
        int mode = matrixUp;
        int curve = curveLinear;
        // Only the targets that can act (a destination 1..58 and a depth not exactly 0), in
        // target order.
        std::array<Target, numTargets> targets {};
        int numActiveTargets = 0;
        bool hasAmpTarget = false;
    };

    // Slot n binds "mod<n>Source", "matrix<n>Mode", "matrix<n>Curve" and the Dest/Depth pairs
    // of its eight targets; macro route m binds "macro<m>Target<k>Dest"/"Depth".
    void bind (const VoiceParameterSource& source);

    // Reads the bound routing: integer parts of the choices, depths clamped to -1..1, a
    // missing parameter as 0.
    void updateSnapshot() noexcept;

    // sourceValues holds the 17 source values of this sample, index = ModSource.
    void evaluate (const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept;

    // The same result over a stretch of samples (a render chunk) at less cost: beginChunk
    // takes the first sample's values and the sources that hold still for the whole stretch
    // (a bit per ModSource); the routes from those are evaluated once, and evaluateInChunk
    // then redoes only the others. Where a held route that adds something (its source is not
    // at 0) and a moving route share a destination, every sample is evaluated in full, so that
    // the sums keep their order and their rounding.
    // Both leave in result exactly what evaluate would. evaluateInChunk takes result as the last
    // call left it: it rewrites only what the moving routes reach, so a destination the caller
    // wrote in between (ModMatrixResult::copy) that no moving route reaches keeps what was written.
    void beginChunk (const std::array<float, numModSources>& sourceValues, std::uint32_t heldSources, ModMatrixResult& result) noexcept;
    // Inline, so that the voice's per-sample loop runs the usual case (moving routes that only
    // add) in its own form, without a call.
    __attribute__ ((always_inline)) inline void evaluateInChunk (const std::array<float, numModSources>& sourceValues,
                                                                 ModMatrixResult& result) const noexcept;

    // The destinations that a route from a source outside heldSources reaches (a bit per
    // ModDestination): over a chunk with those held sources, every other destination keeps
    // its first sample's result.
    std::uint64_t movingDestinations (std::uint32_t heldSources) const noexcept;

    // Whether an acting slot takes its value from the source.
    bool listensTo (int source) const noexcept;

    // In a chunk whose moving routes only add, each destination from one route (plain, see
    // beginChunk), a moving destination's sums are a function of its route's source alone and
    // can be worked out ahead of the samples: the source that route takes, or -1 where the chunk
    // is of another form or no moving route reaches the destination. movingSumsOf then gives
    // the sums evaluateInChunk would leave for the source's values on each of count samples.
    int aheadSourceOf (int destination) const noexcept;
    void movingSumsOf (int destination, const float* sourceValues, int count, float* sums) const noexcept;

    const Route& getSlot (int slot) const noexcept { return slots[(std::size_t) slot]; }
    const Route& getMacroRoute (int macro) const noexcept { return macroRoutes[(std::size_t) macro]; }

    // For tests and for callers without a parameter tree.
    void setSlot (int slot, const Route& route) noexcept
    {
        slots[(std::size_t) slot] = compact (route);
        snapshotValues.valid = false; // the next snapshot reads the parameters again
    }

private:
    struct RoutePointers
    {
        std::atomic<float>* source = nullptr;
        std::atomic<float>* mode = nullptr;
        std::atomic<float>* curve = nullptr;
        std::array<std::atomic<float>*, numTargets> destinations {};
        std::array<std::atomic<float>*, numTargets> depths {};
    };

    enum class ChunkMode
    {
        full,     // every route every sample
        held,     // every route holds still: the result of the first sample stands
        split,    // held routes once, the moving ones every sample
        plain     // as split, the moving routes only adding, each destination reached once
    };

    // A moving route of a plain chunk as the per-sample loop takes it: its mapping as a scale
    // and an offset (k * 2 - 1, k * 0.5 + 0.5 or k * 1 + 0, each the mapping's own operations
    // or, for k * 1 + 0, the same value but for the sign of a 0 that adds nothing either way)
    // and its depths with the "down" sign in them.
    struct PlainRoute
    {
        int source = 0;
        int slot = 0;
        float scale = 1.0f, offset = 0.0f;
        bool exponential = false;
        int count = 0;
        std::uint64_t reach = 0;
        std::array<int, numTargets> destinations {};
        std::array<float, numTargets> depths {};
        std::array<float, numTargets> units {};
    };

    static Route compact (const Route& route) noexcept;
    static std::uint64_t destinationsOf (const Route& route) noexcept;
    static void clear (ModMatrixResult& result) noexcept;
    void copyHeldPart (ModMatrixResult& result) const noexcept;
    static void readTargets (const float* destinationsThenDepths, Route& route) noexcept;
    static bool isHeldSource (std::uint32_t heldSources, int source) noexcept;
    static float mappedSource (const Route& route, float sourceValue) noexcept;
    static bool addsNothing (const Route& route, float mappedValue) noexcept;
    static void applyRoute (const Route& route, float sourceValue, float* slotSum, ModMatrixResult& result) noexcept;
    // Its body, for the per-sample loop to take inline.
    static void applyRouteInline (const Route& route, float sourceValue, float* slotSum, ModMatrixResult& result) noexcept;
    template <int count>
    void applyPlainRoute (const PlainRoute& route, const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept;
    // The moving routes of a split chunk, or every route of a full one.
    void evaluateSplit (const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept;

    std::array<RoutePointers, numSlots> slotPointers {};
    std::array<RoutePointers, numMacroRoutes> macroPointers {};
    std::array<Route, numSlots> slots {};
    std::array<Route, numMacroRoutes> macroRoutes {};

    // The parameter values the routes were last read from, in binding order: the routes are a
    // function of them alone, so while none moves the snapshot stands.
    static constexpr int numSnapshotValues = numSlots * (3 + 2 * numTargets) + numMacroRoutes * 2 * numTargets;
    struct SnapshotValues
    {
        std::array<float, numSnapshotValues> values {};
        bool valid = false;
    };
    SnapshotValues snapshotValues;
    // Where each of those values is read from, once bound.
    std::array<const std::atomic<float>*, numSnapshotValues> snapshotSources {};
    bool snapshotBound = false;
    // The values that can change the routes: all but the depths of targets whose destination is
    // off (a move of that destination brings its depth in).
    // Each with the bits it had, side by side, so that the check reads them in one pass.
    std::array<const std::atomic<float>*, numSnapshotValues> watchedSources {};
    std::array<std::uint32_t, numSnapshotValues> watchedBits {};
    int numWatchedValues = 0;

    // This chunk's split: the held routes' result and the moving slots, in slot order (the
    // macro routes always hold still: their values are latched per block).
    ChunkMode chunkMode = ChunkMode::full;
    ModMatrixResult heldResult;
    std::array<int, numSlots> movingSlots {};
    int numMovingSlots = 0;
    std::uint64_t movingReach = 0; // the moving routes' destinations
    std::array<PlainRoute, numSlots> plainRoutes {};
};

void ModMatrix::evaluateInChunk (const std::array<float, numModSources>& sourceValues, ModMatrixResult& result) const noexcept
{
    if (chunkMode != ChunkMode::plain)
    {
        if (chunkMode != ChunkMode::held) // held: result still holds the held part (and the voice's copies of it)
            evaluateSplit (sourceValues, result);
        return;
    }

    // Each target's clear and add in one: its sum is 0 plus its term, and a source at 0 leaves
    // it cleared (0 plus a zero term is +0; no route sets a value or scales the amp).
    result.touched = heldResult.touched;
    result.ampFactor = heldResult.ampFactor;
    // The usual chunk, one route on one or two destinations, with its targets unrolled.
    if (numMovingSlots == 1 && plainRoutes[0].count <= 2)
    {
        if (plainRoutes[0].count == 2)
            applyPlainRoute<2> (plainRoutes[0], sourceValues, result);
        else
            applyPlainRoute<1> (plainRoutes[0], sourceValues, result);
        return;
    }
    for (int i = 0; i < numMovingSlots; ++i)
        applyPlainRoute<0> (plainRoutes[(std::size_t) i], sourceValues, result);
}

// count: the route's number of targets, or 0 to read it from the route.
template <int count>
__attribute__ ((always_inline)) inline void ModMatrix::applyPlainRoute (const PlainRoute& route,
                                                                        const std::array<float, numModSources>& sourceValues,
                                                                        ModMatrixResult& result) const noexcept
{
    float k = sourceValues[(std::size_t) route.source] * route.scale + route.offset;
    if (route.exponential)
        k = k * std::abs (k);
    const bool adds = k != 0.0f;
    float live = 0.0f;
    const int end = count > 0 ? count : route.count;
    for (int t = 0; t < end; ++t)
    {
        const auto d = (std::size_t) route.destinations[(std::size_t) t];
        const float q = k * route.depths[(std::size_t) t];
        live += q;
        result.setValues[d] = ModMatrixResult::notSet;
        result.sums[d] = 0.0f + q * route.units[(std::size_t) t];
    }
    result.touched |= adds ? route.reach : 0;
    const auto n = (std::size_t) route.slot;
    result.slotSums[n] = adds ? heldResult.slotSums[n] + live : heldResult.slotSums[n];
}
} // namespace quarlow::dsp
