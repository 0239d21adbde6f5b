#include "ControlRegistry.h"

#include <algorithm>
#include <vector>

namespace quarlow::ui::matrix
{
namespace
{
// Registered registries, oldest first; the last one is current.
std::vector<ControlRegistry*>& openRegistries()
{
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
    withdraw (*this);
}

ControlRegistry& ControlRegistry::instance()
{
    auto& open = openRegistries();
    if (! open.empty())
        return *open.back();

    static ControlRegistry fallback;
    return fallback;
}

void ControlRegistry::setCurrent (ControlRegistry* registry)
{
    if (registry == nullptr)
        return;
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
    slotChangedHandler = std::move (handler);
    if (slotChangedHandler)
        slotChangedHandler (selectedSlot);
}
} // namespace quarlow::ui::matrix
