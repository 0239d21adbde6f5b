/*
 * Decides whether a component may hold the keys: a text field may, and so may a floating panel or
 * anything inside it, but only while that panel is shown.
 */
#include "EmbeddedKeyHolders.h"

#include "tessik/widgets/FloatingPanel.h"

namespace quarlow::ui::hosting
{
bool isTextField (const juce::Component& component)
{
    // The parent search starts above the component, so the component itself needs its own cast.
    return dynamic_cast<const juce::TextEditor*> (&component) != nullptr
           || component.findParentComponentOfClass<juce::TextEditor>() != nullptr;
}

bool mayHoldKeysWhenEmbedded (const juce::Component& component)
{
    if (isTextField (component))
        return true;
    auto* panel = dynamic_cast<const tessik::widgets::FloatingPanel*> (&component);
    if (panel == nullptr)
        panel = component.findParentComponentOfClass<tessik::widgets::FloatingPanel>();
    return panel != nullptr && panel->isShown();
}
} // namespace quarlow::ui::hosting
