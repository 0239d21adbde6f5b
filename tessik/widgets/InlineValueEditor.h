#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tessik::widgets::inline_value_editor
{
// An optional colour: a colour and whether it was given.
struct OptionalColour
{
    juce::Colour colour;
    bool isSet = false;

    void set (juce::Colour c) noexcept
    {
        colour = c;
        isSet = true;
    }
};

struct Config
{
    juce::String text;
    juce::Font font;
    juce::Justification justification { juce::Justification::centred };
    OptionalColour textColour;      // text, selected text and caret; none = text.primary
    OptionalColour highlightColour; // selection; none = accent.primary at 35 %
    OptionalColour backgroundColour;
    OptionalColour outlineColour;
    OptionalColour focusedOutlineColour;
    juce::BorderSize<int> border { 1, 8, 1, 8 };
    int indentLeft = 0;
    int indentTop = 0;
    std::function<void (const juce::String&)> commit; // Return, or loss of keyboard focus
    std::function<void()> cancel;                     // Escape
    // Return or focus loss with the text as it opened goes to cancel: for a value's shown text,
    // which may round a value between two shown steps, so writing it back would move the value.
    bool unchangedTextCancels = false;
};

// Opens a one-line field over bounds (owner's coordinates), filled with config.text, all of it
// selected and focused; a double-click in it selects the whole value again. The caller owns the
// editor. The callbacks arrive later, from the editor's own messages; the editor is still running
// its handler then, so an owner must not destroy it synchronously there (see
// InlineValueEditorSlot, which retires it).
std::unique_ptr<juce::TextEditor> begin (juce::Component& owner, juce::Rectangle<int> bounds, Config config);
} // namespace tessik::widgets::inline_value_editor
