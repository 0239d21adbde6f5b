/*
 * Turns bytes or text into an XML tree, or null. Bytes must be valid UTF-8, and both entry points
 * pass the structure check before JUCE parses anything.
 */
#include "GuardedXmlParser.h"

#include "XmlStructureCheck.h"

namespace quarlow::xml
{
std::unique_ptr<juce::XmlElement> parseXmlBytes (const char* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }

    if (! juce::CharPointer_UTF8::isValidString (data, size))
        return nullptr;

    return parseXmlText (juce::String::fromUTF8 (data, size));
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    static constexpr juce::juce_wchar byteOrderMark = 0xfeff;
    // Text handed in directly has not had its byte order mark removed by parseXmlBytes.
    const auto body = text[0] == byteOrderMark ? text.substring (1) : text;

    if (! hasSafeXmlStructure (body.toRawUTF8(), maxElementDepth))
        return nullptr;

    return juce::parseXML (body);
}
} // namespace quarlow::xml
