#include "XmlStructureCheck.h"

#include <cstring>
#include <initializer_list>

namespace quarlow::xml
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The ASCII characters the framework's parser accepts in tag and attribute names. Other bytes end
// a name here, so both readers agree on where every name stops.
bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

int hexValue (char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether every character is UTF-8 in its shortest form, up to U+10FFFF. The framework's own
// check lets an overlong form through, and its parser then reads C0 BC as '<': markup the scan
// below never sees as markup (an overlong "<?" inside an element sends the parser round
// forever). Only in shortest form is every ASCII character its own byte. Encoded surrogates stay
// accepted, as before: the framework writes a lone one that way, and they are no markup.
bool isShortestFormUtf8 (const unsigned char* p) noexcept
{
    while (*p != 0)
    {
        const unsigned char lead = *p;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        // The range the byte after the lead may take: narrower than 80..BF exactly where the
        // shortest form or the last code point would be broken.
        int trailing;
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            trailing = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            trailing = 2;
            if (lead == 0xe0)
                low = 0xa0;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            trailing = 3;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        }
        else
            return false;

        ++p;
        if (*p < low || *p > high) // also the terminator
            return false;
        for (int i = 1; i < trailing; ++i)
            if ((p[i] & 0xc0) != 0x80)
                return false;
        p += trailing;
    }
    return true;
}

// Walks the markup exactly as the framework's recursive parser will, counting open elements
// instead of recursing.
class Scanner
{
public:
    explicit Scanner (const char* text) noexcept : p (text) {}

    bool run (int maxDepth) noexcept
    {
        int depth = 0;

        while (*p != '\0')
        {
            if (*p == '&')
            {
                if (! skipReference())
                    return false;
                continue;
            }

            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! skipPast (9, "]]>"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                // Only before the root element: inside one, the framework's parser loops forever
                // on a processing instruction followed by text.
                if (depth > 0 || ! skipPast (2, "?>"))
                    return false;
            }
            else if (p[1] == '!')
            {
                // A document type declaration: the framework expands the entities it declares
                // recursively and without limit.
                return false;
            }
            else if (p[1] == '/')
            {
                if (depth == 0 || ! skipPast (2, ">"))
                    return false;
                --depth;
            }
            else
            {
                bool opened = false;
                if (! skipStartTag (opened))
                    return false;
                if (opened && ++depth > maxDepth)
                    return false;
            }
        }

        return depth == 0;
    }

private:
    const char* p;

    bool startsWith (const char* prefix) const noexcept
    {
        return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
    }

    bool skipPast (std::size_t openerLength, const char* terminator) noexcept
    {
        const char* end = std::strstr (p + openerLength, terminator);
        if (end == nullptr)
            return false;
        p = end + std::strlen (terminator);
        return true;
    }

    bool skipName() noexcept
    {
        if (! isNameChar (*p))
            return false;
        while (isNameChar (*p))
            ++p;
        return true;
    }

    void skipSpace() noexcept
    {
        while (isSpace (*p))
            ++p;
    }

    // At '&': one of the five predefined entities or a numeric reference to a valid code point.
    // The framework resolves nothing else safely (unknown names are looked up in a declared DTD,
    // a malformed number can swallow the characters after it).
    bool skipReference() noexcept
    {
        ++p;
        for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (startsWith (name))
            {
                p += std::strlen (name);
                return true;
            }

        if (*p != '#')
            return false;
        ++p;

        const bool hex = (*p == 'x');
        if (hex)
            ++p;

        long codePoint = 0;
        int digits = 0;
        for (; *p != ';'; ++p, ++digits)
        {
            const int digit = hex ? hexValue (*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0 || digits >= (hex ? 6 : 7))
                return false;
            codePoint = codePoint * (hex ? 16 : 10) + digit;
        }
        ++p;

        return digits > 0 && codePoint > 0 && codePoint <= 0x10ffff
               && ! (codePoint >= 0xd800 && codePoint <= 0xdfff);
    }

    // At '<' of a start tag. opened is false for an empty-element tag.
    bool skipStartTag (bool& opened) noexcept
    {
        ++p;
        if (! skipName())
            return false;

        for (;;)
        {
            skipSpace();

            if (*p == '/')
            {
                if (p[1] != '>')
                    return false;
                p += 2;
                opened = false;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                opened = true;
                return true;
            }

            if (! skipName())
                return false;
            skipSpace();
            if (*p != '=')
                return false;
            ++p;
            skipSpace();

            const char quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;

            while (*p != quote)
            {
                if (*p == '\0')
                    return false;
                if (*p == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            ++p;
        }
    }
};
} // namespace

bool hasSafeXmlStructure (const char* utf8Text, int maxDepth) noexcept
{
    return utf8Text != nullptr && isShortestFormUtf8 (reinterpret_cast<const unsigned char*> (utf8Text))
           && Scanner (utf8Text).run (maxDepth);
}
} // namespace quarlow::xml
