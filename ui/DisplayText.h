#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// A name as it is drawn: control characters have no glyph and show as boxes. Each run of line
// and tab controls (a name pasted with its line end) becomes one space; any other control
// character is left out. The stored name is not touched.
juce::String displayableName (const juce::String& name);
} // namespace quarlow::ui
