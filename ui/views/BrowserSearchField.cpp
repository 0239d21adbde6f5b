/*
 * Adds a focus outline, a focus hook and its own key routing to the framework's text editor, and
 * draws an icon whose colour follows a flag set from outside. The editor keeps its own focus flag,
 * which both painting and the hook's listeners can rely on.
 */
#include "BrowserSearchField.h"

#include "tessik/theme/Theme.h"
#include "tessik/widgets/TextEditorStyle.h"
#include "ui/Icons.h"
#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui::views
{
SearchEditor::SearchEditor()
{
    tessik::widgets::styleTextEditor (*this, tessik::widgets::text_field::search);
    setTextToShowWhenEmpty ("search presets", token (Token::textTertiary));
    setIndents (40, 8);
    setTooltip ("Search presets. Return loads the selected result.");
}

SearchEditor::~SearchEditor() = default;

void SearchEditor::paintOverChildren (juce::Graphics& g)
{
    juce::TextEditor::paintOverChildren (g);
    if (! focused)
        return;
    g.setColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentDisplay).withAlpha (0.82f));
    // The 1.5-pixel stroke reaches 0.75 to either side of its path, so insetting by 1 keeps it
    // from being cut off at the edge.
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 2.0f, 1.5f);
}

void SearchEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    // Set before the hook runs, so a listener asking hasFocusOutline() already gets the new state.
    focused = true;
    repaint();
    if (onFocusChange)
        onFocusChange (true);
}

void SearchEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    focused = false;
    repaint();
    if (onFocusChange)
        onFocusChange (false);
}

// Returning false passes a key on to the parents. Comparing with a bare key code matches only
// without modifiers, so Shift+Up still reaches the text editor.
bool SearchEditor::keyPressed (const juce::KeyPress& key)
{
    // A one-line field has no lines to move between: the keys belong to the results.
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
        return false;
    if (key == juce::KeyPress::escapeKey)
    {
        if (getText().isEmpty())
            return false;
        // The true sends a change notification, so whoever follows the text learns that it was
        // cleared.
        setText ({}, true);
        return true;
    }
    return juce::TextEditor::keyPressed (key);
}

SearchIcon::SearchIcon() { setInterceptsMouseClicks (false, false); }
SearchIcon::~SearchIcon() = default;

void SearchIcon::setFocused (bool isFocused)
{
    focused = isFocused;
    repaint();
}

void SearchIcon::paint (juce::Graphics& g)
{
    icons::draw (g, icons::IconId::search, getLocalBounds().toFloat(), token (focused ? Token::accentPrimary : Token::textTertiary), 4.0f);
}
} // namespace quarlow::ui::views
