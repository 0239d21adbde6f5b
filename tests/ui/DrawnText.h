#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::test
{
// True when the text holds no character that draws as a box, breaks the line or turns the text
// around: C0 and C1 controls, line and paragraph separators, bidirectional marks, embeddings,
// overrides and isolates. Spelled out here, apart from the editor's own cleaning, so a test
// catches a character that cleaning lets through.
inline bool drawsOnOneLine (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029 || (c >= 0x202a && c <= 0x202e)
            || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f || c == 0x061c)
            return false;
    }
    return true;
}
} // namespace quarlow::test
