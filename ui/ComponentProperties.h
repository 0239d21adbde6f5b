#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::properties
{
// Named values that panels put on components and that painting and the theme walk read back.
// Created once, so no lookup builds an identifier from text.
extern const juce::Identifier hierarchyTier;      // "quarlowHierarchyTier": "primary", "secondary" or "utility"
extern const juce::Identifier ignoresParentAlpha; // "quarlowIgnoresParentAlpha": keeps its alpha when its card dims
extern const juce::Identifier themeLabel;         // "quarlow.theme.label": token name of a label's text colour
extern const juce::Identifier editorBackground;   // "quarlow.theme.editor.bg"
extern const juce::Identifier editorOutline;      // "quarlow.theme.editor.outline"
extern const juce::Identifier editorFocus;        // "quarlow.theme.editor.focus"
extern const juce::Identifier editorText;         // "quarlow.theme.editor.text"
extern const juce::Identifier cardName;           // "quarlow.card.name": the card's name, which the source menus put before a control's caption

// Names the card (or the control) for the menus that list wired controls.
void setCardName (juce::Component& component, const juce::String& name);
} // namespace quarlow::ui::properties
