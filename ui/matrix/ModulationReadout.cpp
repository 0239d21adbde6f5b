/*
 * Works out what a control shows of the matrix by scanning the slot and macro parameters on each
 * call, and can strip a destination of its slot routes. The single-route answers (depth parameter,
 * text, colour) go by the lowest-numbered slot that has a source and a target on the destination,
 * and ignore macros. The overlays and dots walk the slots and then the macros, so several routes
 * can show at once.
 */
#include "ModulationReadout.h"

#include "ModSources.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "RouteOperations.h"
#include "ui/ParameterAccess.h"

#include <cmath>

namespace quarlow::ui::matrix
{
namespace
{
constexpr int firstMacroSource = 12; // macro m is source 12 + m

// The destination must be a real one: unused targets hold 0, so a 0 passed in would match the
// first of them. sourceDots checks this before it calls.
bool macroReaches (juce::AudioProcessorValueTreeState& tree, int macro, int destination)
{
    for (int k = 1; k <= numTargets; ++k)
        if (choiceIndex (tree, macroTargetDestId (macro, k)) == destination)
            return true;
    return false;
}
} // namespace

// The slot search passes over slots without a source, so a destination left behind in a sourceless
// slot yields null here.
juce::RangedAudioParameter* routeDepthParameter (QuarlowAudioProcessor& processor, int destination)
{
    const int slot = findSlotForDestination (processor, destination);
    if (slot <= 0)
        return nullptr;
    const int target = findTargetInSlot (processor, slot, destination);
    if (target <= 0)
        return nullptr;
    return processor.apvts.getParameter (targetDepthId (slot, target));
}

juce::String describeModulation (QuarlowAudioProcessor& processor, int destination)
{
    auto& tree = processor.apvts;
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        const int source = choiceIndex (tree, slotSourceId (slot));
        if (source < 1 || source > 16)
            continue;
        const int target = findTargetInSlot (processor, slot, destination);
        if (target == 0)
            continue;
        // The sign is the route's: an inverted route must not read as a positive one.
        const float depth = getParameterValue (tree, targetDepthId (slot, target));
        // The sign is chosen after rounding: a depth of -0.4 reads -40%, while -0.004 rounds to 0
        // and reads +0%.
        const int percent = juce::roundToInt (std::abs (depth) * 100.0f);
        const juce::String sign = depth < 0.0f && percent > 0 ? "-" : "+";
        return "Modulating: " + juce::String (modSources[(size_t) source].label) + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 "))
               + sign + juce::String (percent) + "%";
    }
    return {};
}

void removeRoutesTo (QuarlowAudioProcessor& processor, int destination)
{
    // Unused targets hold "OFF": there is no route to it to remove.
    if (! isRouteDestination (destination))
        return;
    // Held to the end of the function, so the clears below form one edit. The loops neither stop
    // at the first match nor look at the slot's source, so duplicates and targets in sourceless
    // slots are cleared too.
    const ScopedUndoStep step (processor.undoSteps);
    auto& tree = processor.apvts;
    for (int slot = 1; slot <= numSlots; ++slot)
        for (int target = 1; target <= numTargets; ++target)
            if (choiceIndex (tree, targetDestId (slot, target)) == destination)
            {
                setChoiceIndex (tree, targetDestId (slot, target), 0);
                setParameterValue (tree, targetDepthId (slot, target), 0.0f);
            }
}

std::vector<tessik::widgets::Knob::ModulationOverlay> modulationOverlays (QuarlowAudioProcessor& processor, int destination)
{
    auto& tree = processor.apvts;
    std::vector<tessik::widgets::Knob::ModulationOverlay> overlays;
    if (! isRouteDestination (destination))
        return overlays;
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        const int source = choiceIndex (tree, slotSourceId (slot));
        if (source <= 0)
            continue;
        // A slot adds one overlay even when two of its targets name the destination; the first
        // target's depth is the one shown.
        for (int target = 1; target <= numTargets; ++target)
            if (choiceIndex (tree, targetDestId (slot, target)) == destination)
            {
                overlays.push_back ({ sourceColour (source), getParameterValue (tree, targetDepthId (slot, target)), 0.0f, 0 });
                break;
            }
    }
    for (int macro = 1; macro <= numMacros; ++macro)
    {
        // Macro values count from 0, parameter ids from 1. The loop below has no break, so a macro
        // with two targets on the destination adds two overlays; a depth of 0.5 at a macro value
        // of 0.4 shows as 0.2.
        const float value = processor.getMacroValue (macro - 1);
        for (int target = 1; target <= numTargets; ++target)
            if (choiceIndex (tree, macroTargetDestId (macro, target)) == destination)
                overlays.push_back ({ sourceColour (firstMacroSource + macro), getParameterValue (tree, macroTargetDepthId (macro, target)) * value,
                                      0.0f, 1 });
    }
    return overlays;
}

std::vector<tessik::widgets::Knob::SourceDot> sourceDots (QuarlowAudioProcessor& processor, int destination)
{
    auto& tree = processor.apvts;
    std::vector<tessik::widgets::Knob::SourceDot> dots;
    if (! isRouteDestination (destination))
        return dots;
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        const int source = choiceIndex (tree, slotSourceId (slot));
        if (source > 0 && findTargetInSlot (processor, slot, destination) > 0)
            dots.push_back ({ source, sourceColour (source) });
    }
    // Macro 1 shows as source 13. However many of its targets name the destination, a macro adds a
    // single dot.
    for (int macro = 1; macro <= numMacros; ++macro)
        if (macroReaches (tree, macro, destination))
            dots.push_back ({ firstMacroSource + macro, sourceColour (firstMacroSource + macro) });
    return dots;
}

juce::Colour modulationColour (QuarlowAudioProcessor& processor, int destination)
{
    // The same slot that routeDepthParameter finds, so colour and depth belong to one route. A
    // destination reached only by macros stays transparent.
    const int slot = findSlotForDestination (processor, destination);
    if (slot <= 0)
        return juce::Colours::transparentBlack;
    return sourceColour (choiceIndex (processor.apvts, slotSourceId (slot)));
}
} // namespace quarlow::ui::matrix
