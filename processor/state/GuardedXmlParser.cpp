#include "GuardedXmlParser.h"

#include "XmlStructureCheck.h"

#include <utility>
#include <vector>

namespace quarlow::xml
{
namespace
{
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    // Elements carry a handful of attributes: comparing each pair costs less than collecting the
    // names, which allocates for every element of a state.
    const int count = element.getNumAttributes();
    for (int i = 1; i < count; ++i)
        for (int j = 0; j < i; ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;
    return false;
}

// The framework's parser keeps every copy of an attribute written twice in one element. Read
// back, the first copy counts; a value tree made from it keeps both, answers with the first and
// writes the last, so a damaged state would save something other than what it played. Only the
// first copy is kept, as every reader sees it.
void keepFirstOfRepeatedAttributes (juce::XmlElement& element)
{
    if (hasRepeatedAttribute (element))
    {
        const int count = element.getNumAttributes();
        juce::StringArray names;
        std::vector<std::pair<juce::String, juce::String>> firsts;
        for (int i = 0; i < count; ++i)
            if (names.addIfNotAlreadyThere (element.getAttributeName (i), false))
                firsts.emplace_back (element.getAttributeName (i), element.getAttributeValue (i));
        element.removeAllAttributes();
        for (const auto& [name, value] : firsts)
            element.setAttribute (name, value);
    }

    // Nesting is bounded by the structure check, so the recursion is too.
    for (auto* child : element.getChildIterator())
        keepFirstOfRepeatedAttributes (*child);
}
} // namespace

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
    const auto body = text[0] == byteOrderMark ? text.substring (1) : text;

    if (! hasSafeXmlStructure (body.toRawUTF8(), maxElementDepth))
        return nullptr;

    auto element = juce::parseXML (body);
    if (element != nullptr)
        keepFirstOfRepeatedAttributes (*element);
    return element;
}
} // namespace quarlow::xml
