/*
 * Copies the current colour tokens back into components that keep colours of their own. The walk
 * handles a component before its children and tries it as a label, a text editor and a section
 * frame. Labels and editors carry token names in their properties, which tokenColour turns into
 * colours; a frame carries a tier name or gets default roles. The tokens must already hold the new
 * theme when the walk starts.
 */
#include "ThemeRefresh.h"
#include "tessik/widgets/SectionFrame.h"
#include "ThemeTokens.h"
#include "TokenLookup.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"

namespace quarlow::ui
{
namespace
{
juce::String propertyText (const juce::Component& component, const juce::Identifier& id)
{
    // A property that was never set reads as an empty string, so the callers treat missing and
    // empty alike.
    return component.getProperties()[id].toString();
}

void refreshLabel (juce::Label& label)
{
    const auto name = propertyText (label, properties::themeLabel);
    if (name.isNotEmpty())
    {
        // A name that tokenColour doesn't know, such as "bg.surface3", leaves the label in the
        // colour it shows now.
        label.setColour (juce::Label::textColourId, tokenColour (name, label.findColour (juce::Label::textColourId)));
        return;
    }
    // Untagged: headings (upper-case text) are secondary, everything else tertiary.
    const auto text = label.getText().trim();
    // Text without letters equals its own upper case, so "OSC 1", "42" and an empty label become
    // secondary, while "Osc 1" becomes tertiary.
    label.setColour (juce::Label::textColourId, token (text == text.toUpperCase() ? Token::textSecondary : Token::textTertiary));
}

void refreshTextEditor (juce::TextEditor& editor)
{
    struct Pair
    {
        const juce::Identifier* property;
        int colourId;
    };
    const Pair pairs[] = {
        { &properties::editorBackground, juce::TextEditor::backgroundColourId },
        { &properties::editorOutline, juce::TextEditor::outlineColourId },
        { &properties::editorFocus, juce::TextEditor::focusedOutlineColourId },
        { &properties::editorText, juce::TextEditor::textColourId },
        { &properties::editorText, juce::TextEditor::highlightedTextColourId },
        { &properties::editorFocus, juce::CaretComponent::caretColourId },
    };
    for (const auto& pair : pairs)
    {
        const auto name = propertyText (editor, *pair.property);
        // With no name stored the colour id isn't touched, so an editor can follow the theme in
        // some colours and keep its own in others.
        if (name.isEmpty())
            continue;
        const auto colour = tokenColour (name, editor.findColour (pair.colourId));
        editor.setColour (pair.colourId, colour);
        // The text colour is kept per run of text: the text already there takes it too.
        if (pair.colourId == juce::TextEditor::textColourId)
            editor.applyColourToAllText (colour, true);
    }
}

void refreshSectionFrame (tessik::widgets::SectionFrame& frame)
{
    const auto tier = propertyText (frame, properties::hierarchyTier);
    if (tier.isEmpty())
    {
        frame.setFillRole (tessik::theme::ColourRole::surfaceRaised);
        frame.setBorderRole (tessik::theme::ColourRole::borderSubtle);
        return;
    }
    setHierarchyTier (frame, hierarchyTierFromName (tier));
}
} // namespace

void refreshThemedComponent (juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        refreshLabel (*label);
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&component))
        refreshTextEditor (*editor);
    if (auto* frame = dynamic_cast<tessik::widgets::SectionFrame*> (&component))
        refreshSectionFrame (*frame);
}

void refreshThemedTree (juce::Component& root)
{
    refreshThemedComponent (root);
    for (int i = 0; i < root.getNumChildComponents(); ++i)
        if (auto* child = root.getChildComponent (i))
            refreshThemedTree (*child);
}
} // namespace quarlow::ui
