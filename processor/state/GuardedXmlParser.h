#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace quarlow::xml
{
// Deeper than any document the synth reads or writes, shallow enough for the smallest thread stack
// the parser may run on (the framework's parser recurses once per level).
inline constexpr int maxElementDepth = 64;

// Parses a whole XML document given as UTF-8 bytes; a leading byte-order mark is skipped.
// Null for null or empty data, bytes that are not UTF-8, and everything parseXmlText refuses.
std::unique_ptr<juce::XmlElement> parseXmlBytes (const char* data, int size);

// Parses a whole XML document with the framework's parser, after a leading byte-order mark.
// Null when the text is not well-formed or when hasSafeXmlStructure refuses it (document type
// declarations, unknown references, nesting beyond maxElementDepth): those could exhaust the stack.
// An attribute written twice in one element keeps only its first value.
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);
} // namespace quarlow::xml
