#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::xml
{
// Text read from a file in another encoding can hold code points that are no characters (lone
// surrogates, values past U+10FFFF). The framework writes them as numeric references that every
// reader refuses, and with them the whole document: one such name in a preset would leave a sound
// whose saved state never loads again. They are stored as the replacement character instead.
juce::String storableText (const juce::String& text);

// The same for every attribute value and text of an element and its children.
void makeStorable (juce::XmlElement& element);
} // namespace quarlow::xml
