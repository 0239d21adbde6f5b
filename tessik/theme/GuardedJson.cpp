/*
 * Parses JSON only after a linear scan has shown that its nesting is limited, because a recursive
 * parser could exhaust the stack on deeply nested text. parseJsonGuarded gives a void var on
 * refusal. parseJsonDocument gives nullopt instead, which keeps a refusal apart from a valid null,
 * and reads a lone string, number or literal through parseJsonScalar.
 */
#include "GuardedJson.h"

#include <cmath>
#include <cstdlib>

namespace tessik::theme
{
bool jsonNestingWithin (const juce::String& text, int maxDepth)
{
    // Counts open brackets of both kinds together without matching them; malformed text is left
    // for the parser to refuse.
    int depth = 0;
    juce::juce_wchar quote = 0; // the open string's quote character, 0 outside strings
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (quote != 0)
        {
            // An escaped character can't close the string, so in "a\"[" the bracket still counts
            // as text.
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
            // With maxDepth 1, "[1]" passes and "[[1]]" fails at its second bracket. Closing
            // brackets below never take the depth under zero, so stray ones can't buy extra
            // nesting.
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

namespace
{
// A JSON number, whole: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const auto digits = [&p]
    {
        int n = 0;
        while (juce::CharacterFunctions::isDigit (*p))
            ++p, ++n;
        return n;
    };
    if (*p == '-')
        ++p;
    // A leading zero stands alone: for "01" the pointer stops at the 1, and the final isEmpty test
    // refuses it.
    if (*p == '0')
        ++p;
    else if (digits() == 0)
        return false;
    if (*p == '.')
    {
        ++p;
        if (digits() == 0)
            return false;
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (digits() == 0)
            return false;
    }
    // The whole text must be used up, so "1.5x" is no number.
    return p.isEmpty();
}

std::optional<juce::var> parseJsonScalar (const juce::String& text)
{
    if (text == "true")
        return juce::var (true);
    if (text == "false")
        return juce::var (false);
    if (text == "null")
        return juce::var();
    if (text.startsWithChar ('"'))
    {
        auto p = text.getCharPointer();
        juce::var value;
        // The pointer ends after the closing quote; anything left there, as in "a"b, makes the
        // text invalid.
        if (juce::JSON::parseQuotedString (p, value).wasOk() && p.isEmpty())
            return value;
        return std::nullopt;
    }
    if (isJsonNumber (text))
    {
        const double value = std::strtod (text.toRawUTF8(), nullptr);
        // "1e999" is well formed but overflows to infinity, so it is refused.
        if (std::isfinite (value))
            return juce::var (value);
    }
    return std::nullopt;
}
} // namespace

std::optional<juce::var> parseJsonDocument (const juce::String& text)
{
    // Trimmed first because the scalar checks compare the whole text and would refuse surrounding
    // white space.
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! jsonNestingWithin (trimmed))
        return std::nullopt;
    if (trimmed.startsWithChar ('{') || trimmed.startsWithChar ('['))
    {
        juce::var value;
        if (juce::JSON::parse (trimmed, value).failed())
            return std::nullopt;
        return value;
    }
    return parseJsonScalar (trimmed);
}
} // namespace tessik::theme
