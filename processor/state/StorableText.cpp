/*
 * Replaces code points that are not Unicode characters, in one string or through a whole XML
 * element. The element walk rewrites its nodes in place and recurses into the children, passing
 * each text and attribute value through the string version. Attribute names are left as they are.
 */
#include "StorableText.h"

namespace quarlow::xml
{
namespace
{
bool isUnicodeCharacter (juce::juce_wchar c) noexcept
{
    const auto code = static_cast<juce::uint32> (c);
    return code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
}
} // namespace

juce::String storableText (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (! p.isEmpty() && isUnicodeCharacter (*p))
        ++p;
    // The scan reached the end without a bad code point, so the text is returned without building
    // an array.
    if (p.isEmpty())
        return text;

    juce::Array<juce::juce_wchar> characters;
    for (auto q = text.getCharPointer(); ! q.isEmpty();)
    {
        const auto c = q.getAndAdvance();
        characters.add (isUnicodeCharacter (c) ? c : static_cast<juce::juce_wchar> (0xfffd));
    }
    // The UTF-32 pointer carries no length: the string is read up to this zero.
    characters.add (0);
    return juce::String (juce::CharPointer_UTF32 (characters.getRawDataPointer()));
}

void makeStorable (juce::XmlElement& element)
{
    if (element.isTextElement())
    {
        const auto& text = element.getText();
        if (const auto storable = storableText (text); storable != text)
            element.setText (storable);
        return;
    }
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& value = element.getAttributeValue (i);
        if (const auto storable = storableText (value); storable != value)
            element.setAttribute (element.getAttributeName (i), storable);
    }
    // A sound or settings document is a few levels deep.
    for (auto* child : element.getChildIterator())
        makeStorable (*child);
}
} // namespace quarlow::xml
