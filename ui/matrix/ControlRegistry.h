#pragma once

#include <functional>

namespace quarlow::ui::matrix
{
// The registry of controls wired as modulation destinations, with the selected matrix slot, the
// routing-mode source and the callbacks through which the editor and the Matrix page react.
// One registry per editor; the newest open editor's registry is the current one, and calls made
// while no editor is open go to a fallback registry. Message thread only.
class ControlRegistry
{
public:
    ControlRegistry() = default;
    // Withdraws this registry if it is registered, so it can never be left current.
    ~ControlRegistry();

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

    // Set by the editor.
    std::function<void (int destination)> onReveal;
    std::function<void (int destination)> onDestinationHover;

private:
    std::function<void (int)> slotChangedHandler;
    std::function<bool (int)> revealHandler;
    int selectedSlot = 1;
    int routingSource = 0;

    ControlRegistry (const ControlRegistry&) = delete;
    ControlRegistry& operator= (const ControlRegistry&) = delete;
};
} // namespace quarlow::ui::matrix
