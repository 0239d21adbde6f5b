#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// A name as it is drawn: control characters have no glyph and show as boxes, and the
// bidirectional marks and overrides reorder what follows them. Each run of line and tab controls
// between drawn characters becomes one space (at either end of the name, none: a name pasted with
// its line end); any other control or bidirectional format character is left out. Every name that comes from a file, a sound or the user passes through
// here where it is drawn; the stored name is not touched.
juce::String displayableName (const juce::String& name);

// The same cleaning for text typed or pasted into a name being edited, except that a run of line
// and tab controls becomes its space at either end too: the text around it is the name's.
juce::String displayableInsertion (const juce::String& text);
} // namespace quarlow::ui
