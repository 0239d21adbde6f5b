/*
 * Records which controls belong to which modulation destination and parameter, and finds the
 * registry that serves a given component. Lookup climbs the component's parents to an owner, then
 * falls back to the registry made current last, then to a shared static one. Entries do not keep
 * their controls alive: those whose control has gone are dropped at the next prune, which each
 * registration runs first. A registry also holds the selected slot, the handlers told of changes,
 * and at most one open parameter gesture.
 */
#include "ControlRegistry.h"

#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"

#include <algorithm>
#include <vector>

namespace quarlow::ui::matrix
{
namespace
{
// Registered registries, oldest first; the last one is current.
std::vector<ControlRegistry*>& openRegistries()
{
    // Holds plain pointers and owns none of them, so a registry has to leave the list before it
    // dies; its destructor sees to that.
    static std::vector<ControlRegistry*> registries;
    return registries;
}

void remove (ControlRegistry* registry)
{
    auto& open = openRegistries();
    open.erase (std::remove (open.begin(), open.end(), registry), open.end());
}
} // namespace

ControlRegistry::~ControlRegistry()
{
    // A gesture still open is ended here, so the parameter must still exist when the registry is
    // destroyed.
    closeRoutingGesture();
    for (auto& entry : knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->clearRoutingMode();
    withdraw (*this);
}

ControlRegistry& ControlRegistry::forComponent (const juce::Component* component)
{
    // Starts at the component itself, so the nearest owner wins over one further out; a null
    // component goes straight to the fallback.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<Owner*> (const_cast<juce::Component*> (c)))
            return owner->getControlRegistry();
    return instance();
}

ControlRegistry& ControlRegistry::instance()
{
    auto& open = openRegistries();
    if (! open.empty())
        return *open.back();

    // The list above is constructed before this static and so destroyed after it, which lets the
    // fallback's destructor still withdraw from the list.
    static ControlRegistry fallback;
    return fallback;
}

void ControlRegistry::setCurrent (ControlRegistry* registry)
{
    if (registry == nullptr)
        return;
    // Removing first avoids duplicates and moves a known registry to the end: with A, B open,
    // making A current gives B, A, and withdrawing A makes B current again.
    remove (registry);
    openRegistries().push_back (registry);
}

void ControlRegistry::withdraw (ControlRegistry& registry)
{
    remove (&registry);
}

void ControlRegistry::revealDestination (int destination)
{
    if (revealHandler)
        revealHandler (destination);
    if (onReveal)
        onReveal (destination);
}

void ControlRegistry::setSelectedSlot (int slot)
{
    const int clamped = std::clamp (slot, 1, 8);
    // Compared after clamping, so asking for 9 while slot 8 is selected notifies nobody.
    if (clamped == selectedSlot)
        return;
    selectedSlot = clamped;
    if (slotChangedHandler)
        slotChangedHandler (selectedSlot);
}

void ControlRegistry::setOnRevealDestination (std::function<bool (int)> handler)
{
    revealHandler = std::move (handler);
}

void ControlRegistry::setOnSelectedSlotChanged (std::function<void (int)> handler)
{
    // A new handler replaces the old one and hears the current slot at once, without waiting for a
    // change.
    slotChangedHandler = std::move (handler);
    if (slotChangedHandler)
        slotChangedHandler (selectedSlot);
}

void ControlRegistry::add (std::vector<Entry>& entries, juce::Component& control, int destination, const juce::String& parameterId,
                           bool routedOnly)
{
    prune (entries, routedOnly);
    for (auto& entry : entries)
        if (entry.component.getComponent() == &control)
        {
            // Registering a control again updates its entry in place, so it never appears twice in
            // one list.
            entry.destination = destination;
            entry.parameterId = parameterId;
            return;
        }
    entries.push_back ({ &control, destination, parameterId, 0 });
}

void ControlRegistry::registerKnob (tessik::widgets::Knob& knob, int destination, const juce::String& parameterId)
{
    add (knobs, knob, destination, parameterId);
}

void ControlRegistry::registerScrubField (tessik::widgets::ScrubField& field, int destination, const juce::String& parameterId)
{
    add (scrubFields, field, destination, parameterId);
}

void ControlRegistry::prune (std::vector<Entry>& entries, bool routedOnly)
{
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [routedOnly] (const Entry& e) { return e.component == nullptr || (routedOnly && e.destination <= 0); }),
                   entries.end());
}

void ControlRegistry::pruneKnobs() { prune (knobs); }
void ControlRegistry::pruneScrubFields() { prune (scrubFields); }

void ControlRegistry::registerLearnOnly (juce::Component& control, const juce::String& parameterId)
{
    // The destination is 0 here, so routedOnly must be false, or the next prune would drop these
    // entries.
    add (learnOnly, control, 0, parameterId, false);
}

void ControlRegistry::forgetLearnOnly (const juce::Component& control)
{
    learnOnly.erase (std::remove_if (learnOnly.begin(), learnOnly.end(),
                                     [&control] (const Entry& e) { return e.component == nullptr || e.component.getComponent() == &control; }),
                     learnOnly.end());
}

void ControlRegistry::pruneLearnOnly() { prune (learnOnly, false); }

void ControlRegistry::openRoutingGesture (juce::AudioProcessorParameter& parameter)
{
    // Already open on it: a write of the same drag, which stays in the one gesture.
    if (routingGesture == &parameter)
        return;
    // The previous parameter's gesture ends before the new one begins, so two are never open
    // together.
    closeRoutingGesture();
    parameter.beginChangeGesture();
    routingGesture = &parameter;
}

void ControlRegistry::closeRoutingGesture()
{
    // The pointer is cleared before the call, so a second close, even one made from within it,
    // does nothing.
    if (auto* parameter = std::exchange (routingGesture, nullptr))
        parameter->endChangeGesture();
}
} // namespace quarlow::ui::matrix
