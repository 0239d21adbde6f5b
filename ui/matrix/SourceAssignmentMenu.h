#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::ui::matrix
{
class ControlRegistry;

// One destination a source menu offers: a wired control's destination and caption.
struct WiredDestination
{
    int destination = 0;
    juce::String label;
};

// The registry's live wired knobs, then its scrub fields, in order; an uncaptioned control is
// "Destination " and its place in that list. A destination wired twice is listed twice.
std::vector<WiredDestination> wiredDestinations (ControlRegistry& registry);

// The menu of a source: routing mode for a real source, then one item per wired destination.
// Item ids: routingModeItem, then firstDestinationItem + position in the list.
inline constexpr int routingModeItem = 199;
inline constexpr int firstDestinationItem = 200;
juce::PopupMenu buildSourceAssignmentMenu (const std::vector<WiredDestination>& destinations, int source, const juce::String& label);

// What a chosen item does: routing mode for the source, or a route to the chosen destination.
void applySourceAssignment (juce::AudioProcessorValueTreeState& tree, ControlRegistry& registry, int source,
                            const std::vector<WiredDestination>& destinations, int result);

// Shows the menu at the anchor; nothing when no control is wired. The choice acts only while the
// anchor still exists, on its editor's registry.
void showSourceAssignmentMenu (juce::Component& anchor, juce::AudioProcessorValueTreeState& tree, const juce::String& sourceId,
                               const juce::String& label);
} // namespace quarlow::ui::matrix
