#include "InlineValueEditor.h"
#include "FocusOnWindowReturn.h"
#include "TextEditorStyle.h"
#include "tessik/theme/Theme.h"

namespace tessik::widgets::inline_value_editor
{
namespace
{
// Calls a copy of the callback: if the owner destroys the editor inside it, the function being
// run (held by the editor) is not the one destroyed.
template <typename Function, typename... Args>
void callCopy (const Function& function, Args&&... args)
{
    if (function)
    {
        auto copy = function;
        copy (std::forward<Args> (args)...);
    }
}

// A value is one token with its unit ("1.5s", "-6.0 dB"): a double-click selects all of it, as a
// word selection would leave a fragment ("5s") that typing then joins to the rest ("1.300ms").
// The first click of a double-click often opened the field (a click on a field's value does),
// so the second arrives here.
class ValueTextEditor : public juce::TextEditor
{
public:
    void mouseDoubleClick (const juce::MouseEvent&) override { selectAll(); }
};
} // namespace

std::unique_ptr<juce::TextEditor> begin (juce::Component& owner, juce::Rectangle<int> bounds, Config config)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();

    std::unique_ptr<juce::TextEditor> editor = std::make_unique<ValueTextEditor>();
    styleTextEditor (*editor, text_field::inlineValue);

    editor->setMultiLine (false, true);
    editor->setReturnKeyStartsNewLine (false);
    editor->setEscapeAndReturnKeysConsumed (true);
    editor->setBorder (config.border);
    editor->setIndents (config.indentLeft, config.indentTop);
    editor->setJustification (config.justification);
    editor->setFont (config.font);
    editor->applyFontToAllText (config.font);

    if (config.backgroundColour.isSet)
        editor->setColour (juce::TextEditor::backgroundColourId, config.backgroundColour.colour);
    if (config.outlineColour.isSet)
        editor->setColour (juce::TextEditor::outlineColourId, config.outlineColour.colour);
    if (config.focusedOutlineColour.isSet)
        editor->setColour (juce::TextEditor::focusedOutlineColourId, config.focusedOutlineColour.colour);

    const auto text = config.textColour.isSet ? config.textColour.colour : theme.colour (ColourRole::textPrimary);
    editor->setColour (juce::TextEditor::textColourId, text);
    editor->setColour (juce::TextEditor::highlightedTextColourId, text);
    editor->setColour (juce::CaretComponent::caretColourId, text);
    editor->setColour (juce::TextEditor::highlightColourId, config.highlightColour.isSet
                                                                 ? config.highlightColour.colour
                                                                 : theme.colour (ColourRole::accentPrimary).withAlpha (0.35f));

    editor->setText (config.text, false);
    editor->selectAll();

    owner.addAndMakeVisible (*editor);
    editor->setBounds (bounds);

    auto* raw = editor.get();
    auto commit = std::move (config.commit);
    auto cancel = std::move (config.cancel);
    const auto finish = [raw, commit, cancel, opened = config.text, cancelUnchanged = config.unchangedTextCancels]
    {
        const auto typed = raw->getText();
        if (cancelUnchanged && typed == opened)
            callCopy (cancel);
        else
            callCopy (commit, typed);
    };
    editor->onReturnKey = finish;
    editor->onFocusLost = finish;
    editor->onEscapeKey = [cancel] { callCopy (cancel); };

    // Opened from a menu picked with the mouse, the window has not had the system's focus back yet:
    // the field must still be the one that has the keys once it has.
    grabFocusOnWindowReturn (*editor);
    return editor;
}
} // namespace tessik::widgets::inline_value_editor
