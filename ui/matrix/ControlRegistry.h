#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace tessik::widgets
{
class Knob;
class ScrubField;
} // namespace tessik::widgets

namespace quarlow::ui::matrix
{
// The controls wired as modulation destinations in one editor, with that editor's routing-mode
// source, its selected matrix slot and the callbacks through which the editor and the Matrix page
// react. Each editor owns one; code inside an editor finds it through forComponent, code outside
// through instance(). Holds weak references only. Message thread only.
class ControlRegistry
{
public:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        int destination = 0;
    };

    // Implemented by the component that owns a registry (the editor), so that its descendants find it.
    struct Owner
    {
        virtual ~Owner() = default;
        virtual ControlRegistry& getControlRegistry() = 0;
    };

    ControlRegistry() = default;
    ~ControlRegistry();

    // The registered registry, or a fallback that lives until exit; never null.
    static ControlRegistry& instance();
    static void setCurrent (ControlRegistry* registry);
    // Clears the registered registry only when it is this one: another editor may have registered since.
    void resignCurrent();
    // The registry of the editor that holds the component, else instance().
    static ControlRegistry& forComponent (const juce::Component* component);

    // Registering a control again only replaces its destination.
    void registerKnob (tessik::widgets::Knob& knob, int destination);
    void registerScrubField (tessik::widgets::ScrubField& field, int destination);

    // Drops entries whose control is gone or whose destination is 0 or less; the rest keep order.
    void pruneKnobs();
    void pruneScrubFields();

    void revealDestination (int destination);
    void setSelectedSlot (int slot);
    int getSelectedSlot() const noexcept { return selectedSlot; }
    void setOnRevealDestination (std::function<bool (int)> handler);
    void setOnSelectedSlotChanged (std::function<void (int)> handler);

    // The one depth gesture routing mode holds open, on a parameter of the processor, which
    // outlives the registry. Opening another closes the earlier one first.
    void openRoutingGesture (juce::AudioProcessorParameter& parameter);
    void closeRoutingGesture();
    bool isRoutingGestureOpen() const noexcept { return routingGesture != nullptr; }

    std::vector<Entry> knobs;
    std::vector<Entry> scrubFields;
    std::function<void (int)> onReveal;
    std::function<void (int)> onDestinationHover;
    int routingSource = 0;

private:
    static void prune (std::vector<Entry>& entries);
    static void add (std::vector<Entry>& entries, juce::Component& control, int destination);

    std::function<void (int)> slotChangedHandler;
    std::function<bool (int)> revealHandler;
    int selectedSlot = 1;
    juce::AudioProcessorParameter* routingGesture = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ControlRegistry)
};
} // namespace quarlow::ui::matrix
