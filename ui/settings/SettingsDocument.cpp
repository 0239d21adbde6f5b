/*
 * Turns settings bytes into keys and values and back, trying the strictest reader first. Valid
 * UTF-8 goes to the plain reader and then to the full parser; when both refuse it, the result is
 * marked damaged and single elements are salvaged. Bytes that are not valid UTF-8 count as damaged
 * from the start and are parsed after repair. Writing puts each value into an attribute, even one
 * that was read from a child element.
 */
#include "SettingsDocument.h"

#include "PlainSettingsReader.h"
#include "processor/state/GuardedXmlParser.h"
#include "processor/state/StorableText.h"
#include "Utf8Repair.h"

#include <limits>
#include <string>

namespace quarlow::ui
{
namespace
{
void readValueElement (const juce::XmlElement& element, SettingsValues& values)
{
    const auto name = element.getStringAttribute ("name");
    if (name.isEmpty())
        return;
    // Values that are XML themselves (the standalone shell's device set-up) are stored as a
    // child element.
    if (auto* child = element.getFirstChildElement())
        values.set (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
    else
        values.set (name, element.getStringAttribute ("val"));
}

// Checks the root before touching values, so after a false the salvage starts from what was there
// before.
bool readWholeDocument (const juce::XmlElement* root, SettingsValues& values)
{
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
        return false;
    values.reserve (values.size() + static_cast<size_t> (root->getNumChildElements()));
    for (auto* element : root->getChildWithTagNameIterator ("VALUE"))
        readValueElement (*element, values);
    return true;
}

// Each "VALUE" element of a document that does not parse, read on its own. An element is tried
// only when no other one starts inside it, so no byte is parsed twice.
void salvageValueElements (const std::string& text, SettingsValues& values)
{
    static const std::string open = "<VALUE", close = "</VALUE>";
    // Finds the next "<VALUE" that is a whole tag name: "<VALUES" is passed over, and so is one
    // with nothing after it.
    const auto startAfter = [&] (size_t from) {
        for (auto at = text.find (open, from); at != std::string::npos; at = text.find (open, at + 1))
        {
            const auto next = at + open.size();
            if (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' || text[next] == '\n'
                                       || text[next] == '/' || text[next] == '>'))
                return at;
        }
        return std::string::npos;
    };

    // Both positions only move forward and are searched for again only once the scan has passed
    // them. Searching anew for each element could cost quadratic time on a long damaged text.
    size_t tagEnd = 0, closeAt = 0;
    bool noMoreCloses = false;
    for (auto start = startAfter (0); start != std::string::npos;)
    {
        const auto following = startAfter (start + 1);
        if (tagEnd <= start)
            tagEnd = text.find ('>', start);
        if (tagEnd == std::string::npos)
            break;

        size_t end = std::string::npos;
        if (text[tagEnd - 1] == '/')
            end = tagEnd + 1;
        else if (! noMoreCloses)
        {
            if (closeAt <= tagEnd)
                closeAt = text.find (close, tagEnd);
            // Once no closing tag is found, none can follow later either, so the search is not
            // repeated; elements ending in "/>" are still read.
            noMoreCloses = closeAt == std::string::npos;
            if (! noMoreCloses)
                end = closeAt + close.size();
        }

        // In <VALUE name="a" <VALUE name="b" val="1"/> the first start gets the end of the second
        // element, and following lies before that end, so it is skipped. The second start has the
        // same end and nothing inside it, so b is read.
        if (end != std::string::npos && (following == std::string::npos || following >= end))
            if (const auto element = xml::parseXmlText (juce::String::fromUTF8 (text.data() + start, static_cast<int> (end - start))))
                if (element->hasTagName ("VALUE"))
                    readValueElement (*element, values);
        start = following;
    }
}
} // namespace

SettingsDocument parseSettingsDocument (const void* data, size_t size)
{
    SettingsDocument document;
    if (size == 0)
        return document;
    // Sizes are passed on as int, and U+FFFD takes three bytes in UTF-8, so repaired text can be
    // longer than the input. Below a quarter of the int range, even three times the input still
    // fits.
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()) / 4)
    {
        document.damaged = true;
        return document;
    }

    const auto* text = static_cast<const char*> (data);
    const bool isUtf8 = juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size));
    // The form the program writes is read without a tree; anything else takes the full parser.
    if (isUtf8)
        if (auto plain = readPlainSettingsDocument (text, size))
        {
            document.values = std::move (*plain);
            return document;
        }
    if (isUtf8 && readWholeDocument (xml::parseXmlBytes (text, static_cast<int> (size)).get(), document.values))
        return document;

    // Stays set even when the repaired text parses whole, because the replaced bytes can no longer
    // be told from the values.
    document.damaged = true;
    if (isUtf8)
    {
        salvageValueElements (std::string (text, size), document.values);
        return document;
    }

    const auto repaired = withInvalidUtf8Replaced (data, size);
    const auto* repairedText = static_cast<const char*> (repaired.getData());
    if (! readWholeDocument (xml::parseXmlBytes (repairedText, static_cast<int> (repaired.getSize())).get(), document.values))
        salvageValueElements (std::string (repairedText, repaired.getSize()), document.values);
    return document;
}

juce::MemoryBlock settingsDocumentBytes (const SettingsValues& values)
{
    // Element by element into one stream: a tree of every key first would cost as much again to
    // build and to free as the writing itself.
    juce::MemoryOutputStream out (values.size() * 112 + 128);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
    if (values.empty())
    {
        out << "<PROPERTIES/>\r\n";
        return out.getMemoryBlock();
    }

    out << "<PROPERTIES>\r\n";
    // One element serves for all keys: setting an attribute that exists replaces its text, so both
    // must be set on each pass.
    juce::XmlElement element ("VALUE");
    const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
    for (const auto& [key, value] : values.entries())
    {
        element.setAttribute ("name", xml::storableText (key));
        element.setAttribute ("val", xml::storableText (value));
        out << "  ";
        element.writeTo (out, format);
        out << "\r\n";
    }
    out << "</PROPERTIES>\r\n";
    return out.getMemoryBlock();
}

} // namespace quarlow::ui
