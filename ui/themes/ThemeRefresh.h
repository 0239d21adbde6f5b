#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// Re-colours one component after a theme change: a label from its stored token name (or by
// whether its text is upper case), a text editor from its stored token names, a section frame
// from its hierarchy tier. Each applies independently of the others.
void refreshThemedComponent (juce::Component& component);

// The same over the component and all its descendants, depth first, children in index order.
void refreshThemedTree (juce::Component& root);
} // namespace quarlow::ui
