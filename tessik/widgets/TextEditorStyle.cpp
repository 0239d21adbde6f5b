/*
 * Gives a juce::TextEditor its font, justification, insets and colours. The kind picks only the
 * font and justification; the rest is shared. Colours are copied out of the active theme when the
 * function runs, so a change of theme reaches an editor only through another call.
 */
#include "TextEditorStyle.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
void styleTextEditor (juce::TextEditor& editor, int kind)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();

    editor.setMultiLine (false);
    editor.setReturnKeyStartsNewLine (false);
    editor.setWantsKeyboardFocus (true);
    // The border runs top, left, bottom, right. The left indent adds to it, so left-aligned text
    // starts 8 + 8 = 16 pixels in.
    editor.setBorder (juce::BorderSize<int> (1, 8, 1, 8));
    editor.setIndents (8, 0);

    if (kind == text_field::search || kind == text_field::rename || kind == text_field::plain)
    {
        editor.setJustification (juce::Justification::centredLeft);
        // Reaches text already in the editor, where setFont would change only text added later.
        editor.applyFontToAllText (tessik::type::font (tessik::type::style::body));
    }
    else if (kind == text_field::inlineValue)
    {
        editor.setJustification (juce::Justification::centredRight);
        editor.applyFontToAllText (tessik::type::font (tessik::type::style::value));
    }

    editor.setColour (juce::TextEditor::backgroundColourId, theme.colour (theme.surface (tessik::theme::SurfaceRole::controlValue).fill));
    editor.setColour (juce::TextEditor::textColourId, theme.colour (ColourRole::textPrimary));
    editor.setColour (juce::TextEditor::outlineColourId, theme.colour (ColourRole::borderSubtle));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, theme.colour (ColourRole::borderFocus));
    editor.setColour (juce::TextEditor::highlightColourId, theme.colour (ColourRole::accentPrimary).withAlpha (0.35f));
    editor.setColour (juce::TextEditor::highlightedTextColourId, theme.colour (ColourRole::textPrimary));
    editor.setColour (juce::CaretComponent::caretColourId, theme.colour (ColourRole::accentPrimary));
}
} // namespace tessik::widgets
