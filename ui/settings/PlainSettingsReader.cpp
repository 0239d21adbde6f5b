/*
 * Reads a settings document in one forward pass: a scanner keeps a cursor into the caller's bytes,
 * and the reading function asks it for literals, white space, names and quoted values in the order
 * the plain form allows. The first mismatch ends the whole read with nullopt, so no partly filled
 * result gets out. The scanner borrows the bytes and needs no terminating zero, because the cursor
 * is compared with the end before a byte is read.
 */
#include "PlainSettingsReader.h"

#include <cstring>
#include <string>
#include <utility>

namespace quarlow::ui
{
namespace
{
class PlainScanner
{
public:
    PlainScanner (const char* text, size_t size) : at (text), end (text + size) {}

    bool atEnd() const noexcept { return at == end; }

    // True when there was any.
    bool skipSpace() noexcept
    {
        const auto* start = at;
        while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n'))
            ++at;
        return at != start;
    }

    // Moves the cursor only on a full match, so after a failed take the caller can try another
    // literal at the same place. The length is compared before memcmp, which would otherwise read
    // past the end of a text that was cut short.
    bool take (const char* literal) noexcept
    {
        const auto length = std::strlen (literal);
        if (static_cast<size_t> (end - at) < length || std::memcmp (at, literal, length) != 0)
            return false;
        at += length;
        return true;
    }

    // Up to and past the literal; false when it never comes.
    bool skipPast (const char* literal) noexcept
    {
        const auto length = std::strlen (literal);
        for (; static_cast<size_t> (end - at) >= length; ++at)
            if (std::memcmp (at, literal, length) == 0)
            {
                at += length;
                return true;
            }
        return false;
    }

    // Reads the byte at the cursor without a check: the caller must have made sure that the cursor
    // is not at the end.
    bool nameCharacter() const noexcept
    {
        const auto c = static_cast<unsigned char> (*at);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'
               || c == ':';
    }

    // An attribute's name, or empty when none starts here.
    std::string attributeName()
    {
        const auto* start = at;
        while (at != end && nameCharacter())
            ++at;
        return std::string (start, at);
    }

    // A quoted value with its references decoded; false for anything outside the plain form.
    bool quotedValue (juce::String& value)
    {
        if (at == end || (*at != '"' && *at != '\''))
            return false;
        const char quote = *at++;
        const auto* start = at;
        bool hasReference = false;
        for (; at != end && *at != quote; ++at)
        {
            // Unsigned, so that the bytes of a multi-byte UTF-8 character count as 0x80 and above.
            // As a signed char they would be negative and be refused as control characters.
            const auto c = static_cast<unsigned char> (*at);
            if (c == '<' || c < 0x20)
                return false;
            hasReference = hasReference || c == '&';
        }
        if (at == end)
            return false;
        // stop stays on the closing quote while the cursor moves past it; the value is what lies
        // from start up to stop.
        const auto* stop = at++;
        if (! hasReference)
        {
            value = juce::String::fromUTF8 (start, static_cast<int> (stop - start));
            return true;
        }
        std::string decoded;
        decoded.reserve (static_cast<size_t> (stop - start));
        for (const auto* p = start; p != stop;)
        {
            if (*p != '&')
            {
                decoded += *p++;
                continue;
            }
            // Searched only as far as the closing quote, so an ampersand without a semicolon is
            // not paired with one from later in the document.
            const auto* semicolon = static_cast<const char*> (std::memchr (p, ';', static_cast<size_t> (stop - p)));
            if (semicolon == nullptr)
                return false;
            const std::string reference (p + 1, semicolon);
            // Moves on before decoding, and decoded text is not scanned again: "&amp;lt;" gives
            // the four characters "&lt;", not "<".
            p = semicolon + 1;
            if (reference == "amp")
                decoded += '&';
            else if (reference == "lt")
                decoded += '<';
            else if (reference == "gt")
                decoded += '>';
            else if (reference == "quot")
                decoded += '"';
            else if (reference == "apos")
                decoded += '\'';
            else if (! appendNumericReference (reference, decoded))
                return false;
        }
        value = juce::String::fromUTF8 (decoded.data(), static_cast<int> (decoded.size()));
        return true;
    }

private:
    // Appends the character of a reference given without its "&" and ";". Both "#65" and "#x41"
    // append "A": the hex digits add up as 4 * 16 + 1 = 65.
    static bool appendNumericReference (const std::string& reference, std::string& out)
    {
        if (reference.size() < 2 || reference[0] != '#')
            return false;
        const bool hex = reference[1] == 'x';
        const auto digits = reference.substr (hex ? 2 : 1);
        // Eight hex digits reach at most 0xffffffff, so code cannot overflow its 32 bits before
        // the range check below.
        if (digits.empty() || digits.size() > 8)
            return false;
        juce::uint32 code = 0;
        for (const char c : digits)
        {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return false;
            code = code * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit);
        }
        // Only what every reader decodes alike: a character, not a surrogate, not nothing.
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        const auto character = juce::String::charToString (static_cast<juce::juce_wchar> (code));
        out += character.toRawUTF8();
        return true;
    }

    const char* at;
    const char* end;
};
} // namespace

std::optional<SettingsValues> readPlainSettingsDocument (const char* text, size_t size)
{
    PlainScanner scan (text, size);
    scan.take ("\xef\xbb\xbf");
    scan.skipSpace();
    // A document without a declaration goes on; one whose declaration never closes is refused.
    if (scan.take ("<?xml") && ! scan.skipPast ("?>"))
        return std::nullopt;
    scan.skipSpace();
    // The end of the tag name needs no test here: after white space only "/>" or ">" is taken, so
    // a longer name or an attribute on the root fails there.
    if (! scan.take ("<PROPERTIES"))
        return std::nullopt;
    scan.skipSpace();

    SettingsValues values;
    values.reserve (size / 80); // about one key per line the program writes
    if (! scan.take ("/>"))
    {
        if (! scan.take (">"))
            return std::nullopt;
        for (;;)
        {
            scan.skipSpace();
            if (scan.take ("</PROPERTIES"))
                break;
            if (! scan.take ("<VALUE"))
                return std::nullopt;

            juce::String name, value;
            bool hasName = false, hasValue = false;
            for (;;)
            {
                // Without white space before it, no attribute may start. That refuses both a
                // longer tag name such as "<VALUES" and two attributes run together.
                const bool spaced = scan.skipSpace();
                if (scan.take ("/>"))
                    break;
                // Attributes stand apart from the tag's name and from each other.
                const auto attribute = spaced ? scan.attributeName() : std::string();
                if (attribute.empty())
                    return std::nullopt;
                scan.skipSpace();
                if (! scan.take ("="))
                    return std::nullopt;
                scan.skipSpace();
                juce::String attributeValue;
                if (! scan.quotedValue (attributeValue))
                    return std::nullopt;
                if (attribute == "name")
                {
                    // exchange returns the earlier flag while setting it, so the first "name"
                    // passes and a second one ends the read, even when the first was empty.
                    if (std::exchange (hasName, true))
                        return std::nullopt;
                    name = attributeValue;
                }
                else if (attribute == "val")
                {
                    if (std::exchange (hasValue, true))
                        return std::nullopt;
                    value = attributeValue;
                }
            }
            // An element with no name or an empty one stores nothing but does not end the read. A
            // name without "val" stores an empty text.
            if (name.isNotEmpty())
                values.set (name, value);
        }
        scan.skipSpace();
        if (! scan.take (">"))
            return std::nullopt;
    }
    scan.skipSpace();
    // Anything but white space after the root means the document is not in the plain form, so the
    // values already gathered are dropped.
    if (! scan.atEnd())
        return std::nullopt;
    return values;
}
} // namespace quarlow::ui
