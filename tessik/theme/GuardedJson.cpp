#include "GuardedJson.h"

namespace tessik::theme
{
bool jsonNestingWithin (const juce::String& text, int maxDepth)
{
    int depth = 0;
    juce::juce_wchar quote = 0; // the open string's quote character, 0 outside strings
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
            continue;
        }

        // The parser reads strings in either quote.
        if (c == '"' || c == '\'')
            quote = c;
        else if (c == '-')
        {
            // After a minus sign (and any spaces) the parser takes the next character as the
            // number's first digit, whatever it is: a quote there opens no string, and a bracket
            // there opens nothing.
            while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
                ++p;
            if (! p.isEmpty())
                ++p;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

juce::var parseJsonGuarded (const juce::String& text)
{
    if (! jsonNestingWithin (text))
        return {};
    return juce::JSON::parse (text);
}
} // namespace tessik::theme
