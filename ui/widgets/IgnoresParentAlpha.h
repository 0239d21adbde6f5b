#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::primitives
{
// Marks a child (a power button) that keeps its own alpha when its card dims itself for an off state.
inline const juce::Identifier ignoresParentAlphaProperty { "quarlowIgnoresParentAlpha" };

bool ignoresParentAlpha (const juce::Component& component);

// Sets the alpha unless the component carries the mark; a null component is skipped.
void setAlphaUnlessIgnored (juce::Component* component, float alpha);
} // namespace quarlow::ui::primitives
