#pragma once

#include <juce_core/juce_core.h>

namespace tessik::type
{
// The width of a text chip on the library's 56-pixel chip grid: 48, 104, 160, ... pixels, the
// smallest that holds the text (style 14 up to 8 characters, else 13) plus 16 pixels of padding.
int chipTextWidth (const juce::String& text);
} // namespace tessik::type
