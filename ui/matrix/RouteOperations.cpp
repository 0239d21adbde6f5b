#include "RouteOperations.h"

#include "parameters/ParameterTable.h"

#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "ui/ParameterAccess.h"

#include <array>
#include <cmath>

namespace quarlow::ui::matrix
{
namespace
{
// The ids as texts, made once: the indicator refresh asks for them many times a second.
struct IdTable
{
    std::array<juce::String, numSlots> sources;
    std::array<std::array<juce::String, numTargets>, numSlots> dests, depths;
    std::array<std::array<juce::String, numTargets>, numMacros> macroDests, macroDepths;

    IdTable()
    {
        for (int n = 1; n <= numSlots; ++n)
        {
            sources[(size_t) n - 1] = params::modSource (n).id;
            for (int k = 1; k <= numTargets; ++k)
            {
                dests[(size_t) n - 1][(size_t) k - 1] = params::modTargetDest (n, k).id;
                depths[(size_t) n - 1][(size_t) k - 1] = params::modTargetDepth (n, k).id;
            }
        }
        for (int m = 1; m <= numMacros; ++m)
            for (int k = 1; k <= numTargets; ++k)
            {
                macroDests[(size_t) m - 1][(size_t) k - 1] = params::macroTargetDest (m, k).id;
                macroDepths[(size_t) m - 1][(size_t) k - 1] = params::macroTargetDepth (m, k).id;
            }
    }
};

const IdTable& ids()
{
    static const IdTable table;
    return table;
}

bool inRange (int value, int count) { return value >= 1 && value <= count; }

int sourceOf (QuarlowAudioProcessor& processor, int slot) { return choiceIndex (processor.apvts, slotSourceId (slot)); }
int destinationOf (QuarlowAudioProcessor& processor, int slot, int target)
{
    return choiceIndex (processor.apvts, targetDestId (slot, target));
}
} // namespace

bool isRouteDestination (int destination) noexcept { return destination > 0 && destination < dsp::numModDestinations; }

juce::String slotSourceId (int slot)
{
    return inRange (slot, numSlots) ? ids().sources[(size_t) slot - 1] : juce::String (params::familyId (params::Family::modSource, slot));
}

juce::String targetDestId (int slot, int target)
{
    if (inRange (slot, numSlots) && inRange (target, numTargets))
        return ids().dests[(size_t) slot - 1][(size_t) target - 1];
    return params::familyId (params::Family::modTargetDest, slot, target);
}

juce::String targetDepthId (int slot, int target)
{
    if (inRange (slot, numSlots) && inRange (target, numTargets))
        return ids().depths[(size_t) slot - 1][(size_t) target - 1];
    return params::familyId (params::Family::modTargetDepth, slot, target);
}

juce::String macroTargetDestId (int macro, int target)
{
    if (inRange (macro, numMacros) && inRange (target, numTargets))
        return ids().macroDests[(size_t) macro - 1][(size_t) target - 1];
    return params::familyId (params::Family::macroTargetDest, macro, target);
}

juce::String macroTargetDepthId (int macro, int target)
{
    if (inRange (macro, numMacros) && inRange (target, numTargets))
        return ids().macroDepths[(size_t) macro - 1][(size_t) target - 1];
    return params::familyId (params::Family::macroTargetDepth, macro, target);
}

int findFreeTarget (QuarlowAudioProcessor& processor, int slot)
{
    for (int k = 1; k <= numTargets; ++k)
        if (destinationOf (processor, slot, k) == 0)
            return k;
    return 0;
}

int findTargetInSlot (QuarlowAudioProcessor& processor, int slot, int destination)
{
    if (! isRouteDestination (destination))
        return 0;
    for (int k = 1; k <= numTargets; ++k)
        if (destinationOf (processor, slot, k) == destination)
            return k;
    return 0;
}

int findSlotForDestination (QuarlowAudioProcessor& processor, int destination)
{
    for (int n = 1; n <= numSlots; ++n)
        if (sourceOf (processor, n) > 0 && findTargetInSlot (processor, n, destination) > 0)
            return n;
    return 0;
}

int findRouteSlot (QuarlowAudioProcessor& processor, int source, int destination)
{
    for (int n = 1; n <= numSlots; ++n)
        if (sourceOf (processor, n) == source && findTargetInSlot (processor, n, destination) > 0)
            return n;
    return 0;
}

bool assignRoute (QuarlowAudioProcessor& processor, int source, int destination)
{
    if (source <= 0 || source >= dsp::numModSources || ! isRouteDestination (destination))
        return false;
    // The source, destination and depth it writes are one edit.
    ScopedUndoStep step (processor.undoSteps);
    auto& tree = processor.apvts;
    // An existing route from this source is reused wherever it sits (a later slot, or a revived
    // slot's stale target), so a drop or a menu choice never adds a second route to the same place.
    const auto reuse = [&] (int n, int k)
    {
        if (std::abs (getParameterValue (tree, targetDepthId (n, k))) < 0.001f)
            setParameterValue (tree, targetDepthId (n, k), newRouteDepth);
        return true;
    };

    // Each write below goes into the history before the next (recordSoFar), in the order made and
    // not in the tree's order: undo and redo then pass through the same whole routes.
    if (const int n = findRouteSlot (processor, source, destination); n > 0)
        return reuse (n, findTargetInSlot (processor, n, destination));

    for (int n = 1; n <= numSlots; ++n)
    {
        if (sourceOf (processor, n) != source)
            continue;
        if (const int k = findFreeTarget (processor, n); k > 0)
        {
            // The depth before the destination: the free target may still hold an old route's
            // depth, which the sound must not take on the new destination between the two writes.
            setParameterValue (tree, targetDepthId (n, k), newRouteDepth);
            step.recordSoFar();
            setChoiceIndex (tree, targetDestId (n, k), destination);
            return true;
        }
    }

    for (int n = 1; n <= numSlots; ++n)
    {
        if (sourceOf (processor, n) != 0)
            continue;
        // The source last: until it is set the slot is silent, so its old first target never
        // sounds from the new source, and the route starts whole.
        if (const int k = findTargetInSlot (processor, n, destination); k > 0)
        {
            reuse (n, k);
        }
        else
        {
            setParameterValue (tree, targetDepthId (n, 1), newRouteDepth);
            step.recordSoFar();
            setChoiceIndex (tree, targetDestId (n, 1), destination);
        }
        step.recordSoFar();
        setChoiceIndex (tree, slotSourceId (n), source);
        return true;
    }
    return false;
}
} // namespace quarlow::ui::matrix
