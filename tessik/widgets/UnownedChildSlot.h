#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// Puts a child that the parent shows but does not own into the parent's one place for it: the
// child there before is removed (not deleted) and the new one added visible. False when the
// place already holds that child, and nothing changed.
bool replaceUnownedChild (juce::Component& parent, juce::Component*& slot, juce::Component* child);
} // namespace tessik::widgets
