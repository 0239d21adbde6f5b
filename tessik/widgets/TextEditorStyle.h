#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// The one look of every single-line text field. Kinds: 0 search field, 1 rename field and name
// prompt, 2 inline value editor (right-aligned; it sets its own border afterwards), 3 like 0.
void styleTextEditor (juce::TextEditor& editor, int kind);
} // namespace tessik::widgets
