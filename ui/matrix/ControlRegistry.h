#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tessik::widgets
{
class Knob;
class ScrubField;
} // namespace tessik::widgets

namespace quarlow::ui::matrix
{
// The registry of controls wired as modulation destinations, with the selected matrix slot, the
// routing-mode source and the callbacks through which the editor and the Matrix page react.
// One registry per editor; the newest open editor's registry is the current one, and calls made
// while no editor is open go to a fallback registry. Message thread only.
class ControlRegistry
{
public:
    // One wired control: a weak reference, its destination and its parameter.
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        int destination = 0;
        juce::String parameterId; // what MIDI learn arms for the control
        // What the control last drew of its routes (DestinationModulation::drawn).
        std::uint64_t drawnRoutes = 0;
    };

    // Implemented by the component that owns a registry (the editor), so that its descendants find it.
    struct Owner
    {
        virtual ~Owner() = default;
        virtual ControlRegistry& getControlRegistry() = 0;
    };

    ControlRegistry() = default;
    // Withdraws this registry if it is registered, so it can never be left current; closes an
    // open routing gesture and takes its knobs out of routing mode, whose callbacks point here.
    ~ControlRegistry();

    // The registry of the editor that holds the component, else instance(): code inside an
    // editor works on that editor's controls whichever editor opened last.
    static ControlRegistry& forComponent (const juce::Component* component);

    // The current registry: the newest registered one, else the fallback (never null).
    static ControlRegistry& instance();

    // Makes the registry the current one (the newest). Null is ignored: an editor withdraws
    // only its own registry, so closing one of two editors never leaves the other's controls
    // without a registry.
    static void setCurrent (ControlRegistry* registry);

    // Removes the registry from the open ones; the newest remaining one becomes current.
    static void withdraw (ControlRegistry& registry);

    bool isCurrent() const { return &instance() == this; }

    // Runs the Matrix page's handler, then the editor's reaction.
    void revealDestination (int destination);

    int getSelectedSlot() const noexcept { return selectedSlot; }
    // Clamped to 1..8; the handler runs only on a change.
    void setSelectedSlot (int slot);

    // The Matrix page's handlers. A new slot handler is called once at once with the slot.
    void setOnRevealDestination (std::function<bool (int)> handler);
    void setOnSelectedSlotChanged (std::function<void (int)> handler);

    int getRoutingSource() const noexcept { return routingSource; }
    void setRoutingSource (int source) noexcept { routingSource = source > 0 ? source : 0; }

    // Registering a control again only replaces its destination and parameter.
    void registerKnob (tessik::widgets::Knob& knob, int destination, const juce::String& parameterId = {});
    void registerScrubField (tessik::widgets::ScrubField& field, int destination, const juce::String& parameterId = {});

    // Drops entries whose control is gone or whose destination is 0 or less; the rest keep order.
    void pruneKnobs();
    void pruneScrubFields();

    // A knob or scrub field wired without a destination: it takes no part in the matrix, but its
    // MIDI learn indicator must end as every other one does (syncMidiLearnIndicators). Wiring the
    // control to a destination takes it out again.
    void registerLearnOnly (juce::Component& control, const juce::String& parameterId);
    void forgetLearnOnly (const juce::Component& control);
    // Drops the entries whose control is gone.
    void pruneLearnOnly();

    // The one depth gesture routing mode holds open, on a parameter of the processor, which
    // outlives the registry. Opening another closes the earlier one first.
    void openRoutingGesture (juce::AudioProcessorParameter& parameter);
    void closeRoutingGesture();
    bool isRoutingGestureOpen() const noexcept { return routingGesture != nullptr; }

    // Set by the editor.
    std::function<void (int destination)> onReveal;
    std::function<void (int destination)> onDestinationHover;
    // Runs after a route made by hand on one of the registry's controls (see assignRouteByHand;
    // isNew: the source reached no such destination before), inside that edit's undo step: what
    // it writes is undone with the route.
    std::function<void (int source, int destination, bool isNew)> onRouteMadeByHand;

    std::vector<Entry> knobs;
    std::vector<Entry> scrubFields;
    std::vector<Entry> learnOnly; // destination 0

private:
    // Drops the entries whose control is gone, and with routedOnly those without a destination.
    static void prune (std::vector<Entry>& entries, bool routedOnly = true);
    static void add (std::vector<Entry>& entries, juce::Component& control, int destination, const juce::String& parameterId,
                     bool routedOnly = true);

    juce::AudioProcessorParameter* routingGesture = nullptr;
    std::function<void (int)> slotChangedHandler;
    std::function<bool (int)> revealHandler;
    int selectedSlot = 1;
    int routingSource = 0;

    ControlRegistry (const ControlRegistry&) = delete;
    ControlRegistry& operator= (const ControlRegistry&) = delete;

    // Wired controls keep a weak reference to the registry they were wired into.
    JUCE_DECLARE_WEAK_REFERENCEABLE (ControlRegistry)
};
} // namespace quarlow::ui::matrix
