#include "DisplayText.h"

namespace quarlow::ui
{
namespace
{
bool separates (juce::juce_wchar c) noexcept
{
    return (c >= 0x09 && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The invisible marks and overrides that reorder text: an override left in a name turns what
// follows it around, and a face without them draws each as a box.
bool isBidirectionalFormat (juce::juce_wchar c) noexcept
{
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool isControl (juce::juce_wchar c) noexcept
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || isBidirectionalFormat (c);
}

// A run of separators becomes its space only between what is drawn, unless spaced at the ends: one
// at either end of a whole name would leave a name of nothing but line ends looking blank instead
// of empty.
juce::String cleaned (const juce::String& text, bool spaceAtEnds)
{
    bool clean = true;
    for (auto p = text.getCharPointer(); ! p.isEmpty() && clean;)
    {
        const auto c = p.getAndAdvance();
        clean = ! isControl (c) && ! separates (c);
    }
    if (clean)
        return text;

    juce::String shown;
    bool separatorPending = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (separates (c))
        {
            separatorPending = true;
            continue;
        }
        if (isControl (c))
            continue;
        if (separatorPending && (spaceAtEnds || shown.isNotEmpty()))
            shown += ' ';
        separatorPending = false;
        shown += c;
    }
    if (separatorPending && spaceAtEnds)
        shown += ' ';
    return shown;
}
} // namespace

juce::String displayableName (const juce::String& name)
{
    return cleaned (name, false);
}

juce::String displayableInsertion (const juce::String& text)
{
    return cleaned (text, true);
}
} // namespace quarlow::ui
