#pragma once

#include "parameters/ParameterTable.h"

#include <juce_core/juce_core.h>

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
// The modulation matrix as the editor edits it: eight slots of one source each, eight targets per
// slot, all held in parameters. Slots, targets and sources are numbered from 1; 0 means none.
// Message thread only.
inline constexpr int numSlots = params::numMatrixSlots;
inline constexpr int numTargets = params::numTargets;
inline constexpr int numMacros = params::numMacros;
inline constexpr float newRouteDepth = 0.35f;

// A destination a route can reach: 0 is "OFF", what every unused target holds, and no control's
// parameter; nothing past the end of the list exists.
bool isRouteDestination (int destination) noexcept;

// The ids of the matrix parameters; outside the counts the id spelled the same way, which names no parameter.
juce::String slotSourceId (int slot);
juce::String targetDestId (int slot, int target);
juce::String targetDepthId (int slot, int target);
juce::String macroTargetDestId (int macro, int target);
juce::String macroTargetDepthId (int macro, int target);

// First target of the slot without a destination; 0 when none.
int findFreeTarget (QuarlowAudioProcessor& processor, int slot);
// The finders below find nothing for a destination that is no route destination: an unused
// target is no route to anything.
// First slot with a source that has a target with this destination; 0 when none.
int findSlotForDestination (QuarlowAudioProcessor& processor, int destination);
// First target of the slot with this destination, whatever the slot's source; 0 when none.
int findTargetInSlot (QuarlowAudioProcessor& processor, int slot, int destination);
// First slot of this source with a target of this destination; 0 when none.
int findRouteSlot (QuarlowAudioProcessor& processor, int source, int destination);

// Makes sure the source reaches the destination: an existing route keeps its depth unless it is
// at 0, a new one starts at newRouteDepth. False, with nothing written, when the matrix is full
// or when the source or the destination is none.
bool assignRoute (QuarlowAudioProcessor& processor, int source, int destination);
} // namespace quarlow::ui::matrix
