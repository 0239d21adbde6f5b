#include "ControlRegistry.h"

#include "RouteOperations.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"

#include <algorithm>

namespace quarlow::ui::matrix
{
namespace
{
ControlRegistry* currentRegistry = nullptr;
} // namespace

ControlRegistry::~ControlRegistry()
{
    // Knobs still in routing mode hold callbacks that point here.
    closeRoutingGesture();
    for (auto& entry : knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->clearRoutingMode();
    resignCurrent();
}

ControlRegistry& ControlRegistry::instance()
{
    if (currentRegistry != nullptr)
        return *currentRegistry;
    static ControlRegistry fallback;
    return fallback;
}

void ControlRegistry::setCurrent (ControlRegistry* registry) { currentRegistry = registry; }

void ControlRegistry::resignCurrent()
{
    if (currentRegistry == this)
        currentRegistry = nullptr;
}

ControlRegistry& ControlRegistry::forComponent (const juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<Owner*> (const_cast<juce::Component*> (c)))
            return owner->getControlRegistry();
    return instance();
}

void ControlRegistry::add (std::vector<Entry>& entries, juce::Component& control, int destination)
{
    prune (entries);
    for (auto& entry : entries)
        if (entry.component.getComponent() == &control)
        {
            entry.destination = destination;
            return;
        }
    entries.push_back ({ &control, destination });
}

void ControlRegistry::registerKnob (tessik::widgets::Knob& knob, int destination) { add (knobs, knob, destination); }

void ControlRegistry::registerScrubField (tessik::widgets::ScrubField& field, int destination)
{
    add (scrubFields, field, destination);
}

void ControlRegistry::prune (std::vector<Entry>& entries)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [] (const Entry& e) { return e.component == nullptr || e.destination <= 0; }),
                   entries.end());
}

void ControlRegistry::pruneKnobs() { prune (knobs); }
void ControlRegistry::pruneScrubFields() { prune (scrubFields); }

void ControlRegistry::revealDestination (int destination)
{
    if (revealHandler)
        revealHandler (destination);
    if (onReveal)
        onReveal (destination);
}

void ControlRegistry::setSelectedSlot (int slot)
{
    slot = juce::jlimit (1, numSlots, slot);
    if (slot == selectedSlot)
        return;
    selectedSlot = slot;
    if (slotChangedHandler)
        slotChangedHandler (slot);
}

void ControlRegistry::setOnRevealDestination (std::function<bool (int)> handler) { revealHandler = std::move (handler); }

void ControlRegistry::setOnSelectedSlotChanged (std::function<void (int)> handler)
{
    slotChangedHandler = std::move (handler);
    if (slotChangedHandler)
        slotChangedHandler (selectedSlot);
}

void ControlRegistry::openRoutingGesture (juce::AudioProcessorParameter& parameter)
{
    closeRoutingGesture();
    parameter.beginChangeGesture();
    routingGesture = &parameter;
}

void ControlRegistry::closeRoutingGesture()
{
    if (auto* parameter = std::exchange (routingGesture, nullptr))
        parameter->endChangeGesture();
}
} // namespace quarlow::ui::matrix
