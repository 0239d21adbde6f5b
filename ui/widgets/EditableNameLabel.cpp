/*
 * Gives the label's text field its theme colours and a filter on what is typed. setEditingTokens
 * just stores tokens; they become colours when a field is created.
 */
#include "EditableNameLabel.h"

#include "ui/DisplayText.h"

namespace quarlow::ui::widgets
{
namespace
{
class DisplayableInput final : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override { return displayableInsertion (newInput); }
};
} // namespace

void EditableNameLabel::setEditingTokens (Token text, Token background, Token outline)
{
    editingTokens = EditingTokens { text, background, outline };
}

juce::TextEditor* EditableNameLabel::createEditorComponent()
{
    // Set before the base call, because Label copies its editing colours into the editor while
    // creating it.
    if (editingTokens)
    {
        setColour (textWhenEditingColourId, token (editingTokens->text));
        setColour (backgroundWhenEditingColourId, token (editingTokens->background));
        setColour (outlineWhenEditingColourId, token (editingTokens->outline));
    }
    auto* editor = juce::Label::createEditorComponent();
    // Passing true hands the filter to the editor, which deletes it.
    editor->setInputFilter (new DisplayableInput(), true);
    return editor;
}
} // namespace quarlow::ui::widgets
