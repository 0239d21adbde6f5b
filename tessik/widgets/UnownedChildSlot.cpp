/*
 * Swaps the child a slot points to; null on either side means an empty place, so passing null
 * clears it.
 */
#include "UnownedChildSlot.h"

namespace tessik::widgets
{
bool replaceUnownedChild (juce::Component& parent, juce::Component*& slot, juce::Component* child)
{
    if (child == slot)
        return false;
    if (slot != nullptr)
        parent.removeChildComponent (slot);
    slot = child;
    if (slot != nullptr)
        parent.addAndMakeVisible (slot);
    return true;
}
} // namespace tessik::widgets
