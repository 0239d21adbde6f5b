/*
 * Offers the wired controls as destinations for a source in a popup menu and carries out the
 * choice. The menu numbers its items by position in a list of destinations, and the chosen number
 * is turned back into a destination through that list, so both steps must use the same one.
 * Because the menu answers asynchronously, the callback carries its own copy of the list and looks
 * the registry up again from the anchor.
 */
#include "SourceAssignmentMenu.h"

#include "ControlRegistry.h"
#include "HandMadeRoute.h"
#include "ModSources.h"
#include "RouteOperations.h"
#include "RoutingMode.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/ComponentProperties.h"

namespace quarlow::ui::matrix
{
namespace
{
// The name of the card that holds the control (the control may carry one of its own).
juce::String cardNameOf (const juce::Component& control)
{
    for (auto* c = &control; c != nullptr; c = c->getParentComponent())
        if (const auto* name = c->getProperties().getVarPointer (properties::cardName))
            return name->toString();
    return {};
}
} // namespace

std::vector<WiredDestination> wiredDestinations (ControlRegistry& registry)
{
    // The loop below dereferences each component unchecked, so entries whose control is gone have
    // to be dropped first.
    registry.pruneKnobs();
    registry.pruneScrubFields();
    std::vector<WiredDestination> list;
    for (const auto* entries : { &registry.knobs, &registry.scrubFields })
        for (const auto& entry : *entries)
        {
            // Counts across both lists: after three knobs, an uncaptioned second scrub field
            // becomes "Destination 5".
            const int n = (int) list.size() + 1;
            // Captions repeat from card to card (SHAPE, LEVEL, the envelopes' A, D, S and R): the
            // card's name goes before them, as the Matrix page's destination names carry theirs.
            auto label = entry.component->getTitle();
            if (label.isEmpty())
                label = "Destination " + juce::String (n);
            else if (const auto card = cardNameOf (*entry.component); card.isNotEmpty())
                label = card + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + label;
            list.push_back ({ entry.destination, label });
        }
    return list;
}

juce::PopupMenu buildSourceAssignmentMenu (const std::vector<WiredDestination>& destinations, int source, const juce::String& label)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Assign " + label);
    if (source > 0)
    {
        // This id, 199, sits just below the first destination's 200, so the two kinds of item
        // cannot collide however long the list grows.
        menu.addItem (routingModeItem, "Routing mode - click destinations to set depth");
        menu.addSeparator();
    }
    for (size_t k = 0; k < destinations.size(); ++k)
        menu.addItem (firstDestinationItem + (int) k, destinations[k].label);
    return menu;
}

void applySourceAssignment (juce::AudioProcessorValueTreeState& tree, ControlRegistry& registry, int source,
                            const std::vector<WiredDestination>& destinations, int result)
{
    // A tree that belongs to another kind of processor casts to null, and a dismissed menu reports
    // 0; both leave the routes as they were.
    auto* processor = dynamic_cast<QuarlowAudioProcessor*> (&tree.processor);
    if (processor == nullptr || result == 0)
        return;
    if (result == routingModeItem && source > 0)
    {
        enterRoutingMode (*processor, source, registry);
        return;
    }
    // Item 203 is position 3 in the list. The routing mode item without a source gives -1, which
    // the range check turns away.
    const int k = result - firstDestinationItem;
    if (k >= 0 && k < (int) destinations.size())
        assignRouteByHand (*processor, registry, source, destinations[(size_t) k].destination);
}

void showSourceAssignmentMenu (juce::Component& anchor, juce::AudioProcessorValueTreeState& tree, const juce::String& sourceId,
                               const juce::String& label)
{
    auto destinations = wiredDestinations (ControlRegistry::forComponent (&anchor));
    if (destinations.empty())
        return;
    // An id without a row among the sources becomes 0, and the menu then lists destinations
    // without routing mode.
    const auto* row = findModSource (sourceId);
    const int source = row != nullptr ? row->index : 0;
    juce::Component::SafePointer<juce::Component> weakAnchor (&anchor);
    buildSourceAssignmentMenu (destinations, source, label)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                        [weakAnchor, &tree, source, destinations] (int result)
                        {
                            // The tree is the processor's, which outlives every editor.
                            if (auto* a = weakAnchor.getComponent())
                                applySourceAssignment (tree, ControlRegistry::forComponent (a), source, destinations, result);
                        });
}
} // namespace quarlow::ui::matrix
