/*
 * Pins down which XML the guarded parser takes and which it refuses, a refusal being a null
 * result. Tables of text and of raw bytes state the expected answer row by row, and a failing row
 * prints its description. Other cases start from what juce::XmlElement writes, which must read
 * back equal, and from a damaged document whose repeated attributes must come back unique.
 * Malformed UTF-8 is tried through both entry points.
 */
#include "processor/state/GuardedXmlParser.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>
#include <string>

using quarlow::xml::maxElementDepth;
using quarlow::xml::parseXmlBytes;
using quarlow::xml::parseXmlText;

namespace
{
std::string nested (int depth)
{
    // Every element is opened before one is closed, so the depth asked for is the depth reached.
    // The tags balance, which leaves nesting as the sole ground for refusing the result.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

struct TextRow
{
    const char* what;
    std::string text;
    bool parses;
};
} // namespace

TEST (GuardedXmlParser, AcceptsPlainMarkupAndRefusesWhatCouldExhaustTheStack)
{
    // The two rows around maxElementDepth fix the limit as inclusive: that depth parses, one more
    // does not. The row of 100000 levels must come back as a plain refusal, so depth has to be
    // bounded before recursion uses up the stack.
    const TextRow rows[] = {
        { "header, processing instruction, comment, CDATA, predefined and numeric references",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?pi data?><!-- note --><a x=\"1 &amp; 2\" y='&quot;q&quot;'>"
          "<b/><![CDATA[<raw>&]]>t &lt; &#65;&#x42;</a>",
          true },
        // The framework's parser never returns from this one.
        { "processing instruction followed by text inside an element", "<a>x<?pi?>y</a>", false },
        { "processing instruction inside an element", "<a><?pi?><b/></a>", false },
        { "angle brackets inside quoted values", "<a v=\"<b><c>\" w='>'/>", true },
        { "nesting at the limit", nested (maxElementDepth), true },
        { "nesting one past the limit", nested (maxElementDepth + 1), false },
        { "nesting deep enough to overflow the stack", nested (100000), false },
        { "self-referencing declared entity", "<!DOCTYPE r [<!ENTITY a \"x&a;\">]><r>&a;</r>", false },
        { "any document type declaration", "<!DOCTYPE r><r/>", false },
        { "unknown named reference", "<a>&nbsp;</a>", false },
        { "decimal reference that would swallow the quote", "<r><a v=\"&#1\"><b><b></b></b>\"/></r>", false },
        { "hex reference that would swallow the quote", "<r><a v=\"&#xZ\"><b></b>\"/></r>", false },
        { "reference to a surrogate", "<a>&#xD800;</a>", false },
        { "reference to code point 0", "<a>&#0;</a>", false },
        { "unquoted attribute value", "<a v=1/>", false },
        { "quote where a name belongs", "<r><a \"x><b><b></b></b>\"</a></r>", false },
        { "unclosed element", "<a><b></b>", false },
        { "unterminated comment", "<a><!-- </a>", false },
        { "close tag before any open one", "</a><a/>", false },
        { "empty text", "", false },
    };

    // At 7 bytes a level the largest row is 700000 bytes, well within int. Comparing with null
    // first gives the bool that the row states.
    for (const auto& row : rows)
        EXPECT_EQ (parseXmlText (juce::String::fromUTF8 (row.text.data(), static_cast<int> (row.text.size()))) != nullptr,
                   row.parses)
            << row.what;
}

TEST (GuardedXmlParser, ReadsBytesAsUtf8AfterAByteOrderMark)
{
    struct Row
    {
        const char* what;
        // A \x escape takes every hex digit after it, so a byte in these literals must not be
        // followed directly by a character such as 'a' or '1'.
        std::string bytes;
        bool parses;
    };
    // Boundaries are tried from both sides: f4 8f bf bf is U+10FFFF and passes, f4 90 80 80 would
    // be 0x110000 and fails. An encoded U+D800 passes here, although the numeric reference to it
    // is refused in the test above.
    const Row rows[] = {
        { "plain", "<a>\xc2\xb7</a>", true },
        { "byte-order mark first", "\xef\xbb\xbf<a/>", true },
        { "byte that is never UTF-8", "<a>\xff</a>", false },
        { "truncated sequence", "<a>\xe2\x80</a>", false },
        { "byte-order mark only", "\xef\xbb\xbf", false },
        { "longest sequences at the ends of their ranges", "<a>\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf</a>", true },
        // The framework reads an overlong form as the character it encodes: this one as "<?"
        // inside an element, where its parser never returns.
        { "overlong two-byte '<'", "<a>x\xc0\xbc?pi?>y</a>", false },
        { "overlong three-byte '<'", "<a>x\xe0\x80\xbc?pi?>y</a>", false },
        { "overlong four-byte character", "<a>\xf0\x8f\xbf\xbf</a>", false },
        { "encoded surrogate, as the framework writes a lone one", "<a>\xed\xa0\x80</a>", true },
        { "past the last code point", "<a>\xf4\x90\x80\x80</a>", false },
        { "lead byte with nothing after it", "<a/>\xc3", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (parseXmlBytes (row.bytes.data(), static_cast<int> (row.bytes.size())) != nullptr, row.parses) << row.what;

    // The non-zero length leaves the null pointer as the only reason to refuse; the next line
    // reverses that.
    EXPECT_EQ (parseXmlBytes (nullptr, 10), nullptr);
    EXPECT_EQ (parseXmlBytes ("<a/>", 0), nullptr);

    // Text made from such bytes is refused too.
    EXPECT_EQ (parseXmlText (juce::String::fromUTF8 ("<a>x\xc0\xbc?pi?>y</a>")), nullptr);

    const auto withMark = juce::String::charToString (0xfeff) + "<a/>";
    ASSERT_NE (parseXmlText (withMark), nullptr);
    EXPECT_EQ (parseXmlText (withMark)->getTagName(), "a");
}

TEST (GuardedXmlParser, ReadsBackEverythingTheFrameworkWrites)
{
    juce::XmlElement root ("PARAMS");
    root.setAttribute ("quotes", "say \"hi\" it's");
    root.setAttribute ("markup", "a < b > c & d");
    root.setAttribute ("lines", "one\ntwo\tthree\r");
    // Code point 1 has to survive the round trip, unlike code point 0, whose reference is refused.
    root.setAttribute ("control", juce::String::charToString (1));
    // CharPointer_UTF8 is needed because a juce::String made from a plain char pointer expects
    // ASCII.
    root.setAttribute ("unicode", juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9 \xc2\xb7 \xe2\x80\x94 \xf0\x9f\x8e\xb9")));
    auto* child = root.createNewChildElement ("PARAM");
    child->setAttribute ("id", "filterCutoff");
    child->setAttribute ("value", 1234.5);
    root.createNewChildElement ("MACROS")->addTextElement ("text & <more>");

    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine().withoutHeader() })
    {
        const auto parsed = parseXmlText (root.toString (format));
        ASSERT_NE (parsed, nullptr);
        // With false, the order of attributes counts as well as their names and values.
        EXPECT_TRUE (parsed->isEquivalentTo (&root, false));
    }
}

// A damaged document can name an attribute twice in one element (the framework's parser takes it):
// what comes back holds each name once, with its first value, at every depth.
TEST (GuardedXmlParser, KeepsTheFirstOfAnAttributeWrittenTwice)
{
    const auto parsed = parseXmlText (R"(<PARAMS v="3"><PARAM id="delayTone" value="1" id="drive" ve="2" value="9"/>)"
                                      R"(<MACROS><MACRO index="0" index="7" name="A"/></MACROS></PARAMS>)");
    ASSERT_NE (parsed, nullptr);
    const auto* param = parsed->getChildByName ("PARAM");
    ASSERT_NE (param, nullptr);
    // Five attributes are written and three remain: the second id and value go, while ve is a name
    // of its own.
    EXPECT_EQ (param->getNumAttributes(), 3);
    EXPECT_EQ (param->getStringAttribute ("id"), "delayTone");
    EXPECT_EQ (param->getStringAttribute ("value"), "1");
    EXPECT_EQ (param->getStringAttribute ("ve"), "2");

    const auto* macro = parsed->getChildByName ("MACROS")->getChildByName ("MACRO");
    EXPECT_EQ (macro->getNumAttributes(), 2);
    EXPECT_EQ (macro->getIntAttribute ("index"), 0);

    // A value tree made from it writes what it reads.
    const auto tree = juce::ValueTree::fromXml (*parsed);
    EXPECT_TRUE (tree.createXml()->isEquivalentTo (parsed.get(), false));
}
