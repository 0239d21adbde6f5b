/*
 * Defines the shared property keys, one object each for the whole program, and the helper that
 * writes a card's name under its key.
 */
#include "ComponentProperties.h"

namespace quarlow::ui::properties
{
const juce::Identifier hierarchyTier ("quarlowHierarchyTier");
const juce::Identifier ignoresParentAlpha ("quarlowIgnoresParentAlpha");
const juce::Identifier themeLabel ("quarlow.theme.label");
const juce::Identifier editorBackground ("quarlow.theme.editor.bg");
const juce::Identifier editorOutline ("quarlow.theme.editor.outline");
const juce::Identifier editorFocus ("quarlow.theme.editor.focus");
const juce::Identifier editorText ("quarlow.theme.editor.text");
const juce::Identifier cardName ("quarlow.card.name");

void setCardName (juce::Component& component, const juce::String& name)
{
    // Setting the property again replaces the earlier name.
    component.getProperties().set (cardName, name);
}
} // namespace quarlow::ui::properties
