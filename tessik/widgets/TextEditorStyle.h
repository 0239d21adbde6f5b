#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// The kinds of text field, by number.
namespace text_field
{
inline constexpr int search = 0;
inline constexpr int rename = 1;      // rename field and name prompt
inline constexpr int inlineValue = 2; // right-aligned; the inline value editor sets its own border afterwards
inline constexpr int plain = 3;       // as a search field
} // namespace text_field

// The one look of every single-line text field of the given kind.
void styleTextEditor (juce::TextEditor& editor, int kind);
} // namespace tessik::widgets
