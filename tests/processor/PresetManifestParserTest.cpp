/*
 * Checks how manifest text or bytes become categories and presets, and which messages are logged
 * on the way. Small builders wrap a fragment of markup into a full manifest, parse runs it against
 * one shared set of fake resources, and outline flattens the result into a string that can be
 * compared in one step. Most tests are tables of rows, with the expected messages built by line,
 * lines and unavailable. The rule behind them is that a faulty entry is reported but kept, while a
 * manifest that cannot be read as a whole gives no categories.
 */
#include "CatalogueTestSupport.h"
#include "processor/presets/PresetManifestParser.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace catalogue_test;
using quarlow::presets::Category;
using quarlow::presets::parseManifestBytes;
using quarlow::presets::parseManifestText;
using quarlow::presets::SignaturePair;

namespace
{
// Built on the first call and then shared by the tests, which is fine as long as it stays const.
// It holds manifest_xml too, so a preset named manifest.xml would find a resource if its name were
// converted without a check.
const FixtureResources& embeddedPresets()
{
    static const FixtureResources resources = FixtureResources()
                                                  .with ("init_clean_xml", "<PARAMS/>")
                                                  .with ("init_square_xml", "<PARAMS/>")
                                                  .with ("dub_glacier_xml", "<PARAMS/>")
                                                  .with ("manifest_xml", "<presetManifest/>");
    return resources;
}

// The text is handed over by c_str(), without a length, so it must not contain a null character.
// Tests that depend on an exact size call parseManifestBytes instead.
std::vector<Category> parse (const std::string& manifest)
{
    return parseManifestText (utf8 (manifest.c_str()), embeddedPresets().lookup());
}

// One category around the given presets.
std::string manifestWith (const std::string& presets)
{
    // The category has no displayCount, so any number of presets can be inserted without a message
    // about a count that disagrees.
    return "<presetManifest version=\"1\"><category id=\"init\" name=\"INIT\">" + presets + "</category></presetManifest>";
}

// A compact picture of the parsed structure: id:name{xml/displayName[!] ...} per category,
// with "!" marking an unavailable entry.
std::string outline (const std::vector<Category>& categories)
{
    juce::String text;
    for (const auto& category : categories)
    {
        text << category.id << ":" << category.name << "{";
        // The blank goes before each entry but the first, which is recognised by its address, so
        // entry must stay a reference. front() is evaluated inside the loop, hence not for an
        // empty category, which prints as a:A{}.
        for (const auto& entry : category.presets)
            text << (&entry == &category.presets.front() ? "" : " ") << entry.xml << "/" << entry.displayName
                 << (entry.available ? "" : "!");
        text << "}";
    }
    return text.toStdString();
}

// Adds the prefix that the expected messages share, so the tables below hold just the part that
// differs.
juce::String line (const std::string& problem) { return utf8 (("preset manifest: " + problem).c_str()); }

// Keeps the given order, and the order matters: two string arrays are equal only if they hold the
// same lines in the same sequence.
juce::StringArray lines (std::initializer_list<std::string> problems)
{
    juce::StringArray result;
    for (const auto& problem : problems)
        result.add (line (problem));
    return result;
}

// A depth of 2 gives <b><b></b></b>. The tags are balanced at any depth, so a parser that refuses
// the result does so for its depth and not for broken markup.
std::string nestedMarkup (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<b>";
    for (int i = 0; i < depth; ++i)
        text += "</b>";
    return text;
}

// An entry without a file name is reported as well, with empty quotes: unavailable ("", "foo")
// starts with "referenced xml '' not available".
std::string unavailable (const std::string& xml, const std::string& displayName)
{
    return "referenced xml '" + xml + "' not available " + emDash + " entry '" + displayName + "' marked unavailable";
}
} // namespace

TEST (PresetManifestParser, ReadsEveryFieldOfCategoriesAndPresets)
{
    // Besides the regular fields this mixes in what the parser has to pass over in silence: a
    // blank action, a second tryThis, a note among the presets, an element that is no category and
    // an unknown child. CATEGORY, Preset and DESCRIPTION show that element names match in any
    // case. The leading std::string is needed because two string literals cannot be joined with +.
    const std::string manifest = std::string ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
        + "<presetManifest version=\"1\">\n"
          "  <category id=\"init\" name=\"INIT\" displayCount=\"2\">\n"
          "    <preset xml=\"init_clean.xml\" displayName=\"init clean\" tags=\"init, clean, neutral\">\n"
          "      <description>\n        single saw, open filter, fast amp " + middleDot + " neutral starting point\n      </description>\n"
          "      <tryThis><action> open the filter </action><action>   </action><action>add drive</action></tryThis>\n"
          "      <tryThis><action>ignored: only the first tryThis counts</action></tryThis>\n"
          "    </preset>\n"
          "    <preset xml=\"init_square.xml\" displayName=\"init square\" flagship=\"false\">\n"
          "      <signature>\n"
          "        <pair label=\"osc\" value=\"square\"/><pair label=\"filter\" value=\"open\"/><pair label=\"drive\" value=\"none\"/>\n"
          "        <pair label=\"env\" value=\"fast\"/><pair label=\"mod\" value=\"none\"/><pair label=\"fx\" value=\"dry\"/>\n"
          "      </signature>\n"
          "      <preview src=\"init_square.png\"/>\n"
          "    </preset>\n"
          "    <note>not a preset</note>\n"
          "  </category>\n"
          "  <notACategory id=\"skipped\" name=\"SKIPPED\"/>\n"
          "  <CATEGORY id=\"bass-sub\" name=\"BASS " + middleDot + " SUB\" displayCount=\"1\">\n"
          "    <Preset xml=\"dub_glacier.xml\" displayName=\"dub glacier\" flagship=\"true\" tags=\"bass, dub, deep, slow\">\n"
          "      <DESCRIPTION>deep <em>slow</em> dub</DESCRIPTION><unknown/>\n"
          "    </Preset>\n"
          "  </CATEGORY>\n"
          "</presetManifest>\n";

    CapturedLog log;
    const auto categories = parse (manifest);
    // An empty log shows that unknown elements are skipped without a message and that both
    // displayCount values agree with the presets found, 2 and 1.
    EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("\n");

    // Ends the test if an element was wrongly taken or dropped, since the lines below index both
    // categories.
    ASSERT_EQ (categories.size(), 2u);
    EXPECT_EQ (outline (categories), utf8 ("init:INIT{init_clean.xml/init clean init_square.xml/init square}"
                                           "bass-sub:BASS \xc2\xb7 SUB{dub_glacier.xml/dub glacier}").toStdString());
    EXPECT_EQ (categories[0].displayCount, 2);
    EXPECT_EQ (categories[1].displayCount, 1);

    const auto& clean = categories[0].presets[0];
    EXPECT_FALSE (clean.flagship);
    // The line breaks and indentation around the text are trimmed, while the middle dot inside
    // must survive as one character. It is spelled here as its two UTF-8 bytes.
    EXPECT_EQ (clean.description, utf8 ("single saw, open filter, fast amp \xc2\xb7 neutral starting point"));
    // The action made of blanks is dropped and the other two are trimmed. The second tryThis
    // element adds nothing.
    EXPECT_EQ (clean.tryThis, juce::StringArray ({ "open the filter", "add drive" }));
    EXPECT_EQ (clean.tags, juce::StringArray ({ "init", "clean", "neutral" }));
    EXPECT_TRUE (clean.signature.empty());
    EXPECT_TRUE (clean.preview.isEmpty());
    EXPECT_TRUE (clean.available);

    const auto& square = categories[0].presets[1];
    EXPECT_FALSE (square.flagship);
    EXPECT_TRUE (square.description.isEmpty());
    EXPECT_TRUE (square.tryThis.isEmpty());
    EXPECT_TRUE (square.tags.isEmpty());
    // Six pairs, the full size of a signature, in document order across the two lines of the
    // manifest.
    const std::vector<SignaturePair> signature { { "osc", "square" }, { "filter", "open" }, { "drive", "none" },
                                                 { "env", "fast" },   { "mod", "none" },     { "fx", "dry" } };
    EXPECT_EQ (square.signature, signature);
    EXPECT_EQ (square.preview, "init_square.png");

    const auto& glacier = categories[1].presets[0];
    EXPECT_TRUE (glacier.flagship);
    // Text inside nested markup is joined with the text around it, so the em element leaves its
    // word but no trace of the tag.
    EXPECT_EQ (glacier.description, "deep slow dub");
    EXPECT_EQ (glacier.tags, juce::StringArray ({ "bass", "dub", "deep", "slow" }));
}

TEST (PresetManifestParser, CollectsTagsUniquelyFromAttributeAndElement)
{
    struct Row
    {
        const char* what;
        std::string attribute;
        std::string element;
        juce::StringArray expected;
    };
    // Commas and semicolons both separate, pieces are trimmed, and blank ones are dropped. The
    // first row splits into bass, Bass, sub and two empty pieces; Bass repeats bass apart from
    // case, so bass and sub remain. The first spelling wins, as with lead and Lead. In a tags
    // element, tag children replace loose text, and a name attribute replaces the child's own
    // text. A second tags element is ignored.
    const Row rows[] = {
        { "repeats ignoring case, blanks and empty pieces", "bass; Bass ,sub,,", "", { "bass", "sub" } },
        { "semicolon and comma alike", "lead;mono,Lead", "", { "lead", "mono" } },
        { "tag elements: name attribute before text", "", "<tags><tag name=\"x\">y</tag><tag>z</tag><tag> </tag></tags>", { "x", "z" } },
        { "tag elements win over loose text", "", "<tags>loose<tag>kept</tag></tags>", { "kept" } },
        { "element text split like the attribute", "", "<tags> a; b ,A</tags>", { "a", "b" } },
        { "element without tag children: its whole text", "", "<tags><other>c, d</other></tags>", { "c", "d" } },
        { "attribute first, then element, unique across both", "a", "<tags>A, b</tags><tags>ignored</tags>", { "a", "b" } },
        { "no quoting", "\"x, y\"", "", { "\"x", "y\"" } },
        { "nothing", "", "", {} },
    };

    for (const auto& row : rows)
    {
        // Quotes are escaped so that the row with quoted tags does not end the attribute early.
        // The parser turns them back into quotes, and the comma between them still splits, giving
        // "x and y" as two tags.
        const auto categories = parse (manifestWith ("<preset xml=\"init_clean.xml\" displayName=\"init clean\" tags=\""
                                                     + juce::String (row.attribute).replace ("\"", "&quot;").toStdString()
                                                     + "\">" + row.element + "</preset>"));
        ASSERT_EQ (categories.size(), 1u) << row.what;
        ASSERT_EQ (categories[0].presets.size(), 1u) << row.what;
        EXPECT_EQ (categories[0].presets[0].tags, row.expected) << row.what;
    }
}

TEST (PresetManifestParser, ReadsFlagshipAsAFrameworkBoolean)
{
    // A leading blank and a capital letter are accepted for true. An empty value, an unlisted word
    // such as no and an absent attribute all give false.
    const std::pair<const char*, bool> rows[] = {
        { "flagship=\"true\"", true }, { "flagship=\" yes\"", true }, { "flagship=\"1\"", true },
        { "flagship=\"T\"", true },    { "flagship=\"false\"", false }, { "flagship=\"0\"", false },
        { "flagship=\"\"", false },    { "flagship=\"no\"", false },    { "", false },
    };

    for (const auto& [attribute, expected] : rows)
    {
        const auto categories = parse (manifestWith (std::string ("<preset xml=\"init_clean.xml\" displayName=\"init clean\" ")
                                                     + attribute + "/>"));
        ASSERT_EQ (categories.size(), 1u);
        // at (0) throws if the preset was dropped, which fails the test instead of reading past
        // the end of the vector.
        EXPECT_EQ (categories[0].presets.at (0).flagship, expected) << attribute;
    }
}

TEST (PresetManifestParser, ReportsEachProblemOnceAndKeepsWhatItCan)
{
    struct Row
    {
        const char* what;
        std::string manifest;
        juce::StringArray expectedLines;
        std::string expectedOutline;
    };
    // An empty outline means that nothing was kept: broken markup, a wrong root, a
    // self-referencing entity or extreme nesting rejects the whole manifest with one message. The
    // other faults keep the entry. A preset without xml gets two messages, first the missing
    // attribute and then the unavailable file, and prints as /foo!. Repeated ids and files are
    // reported at the second place but both places stay. A displayCount of 3 over one preset is a
    // message and not a correction.
    const Row rows[] = {
        { "not well-formed", "<presetManifest><category id=\"a\" name=\"A\">",
          lines ({ "failed to parse embedded manifest_xml" }), "" },
        { "another root", "<presets><category id=\"a\" name=\"A\"/></presets>",
          lines ({ "root element is 'presets', expected 'presetManifest'" }), "" },
        { "root name in other case", "<PRESETMANIFEST><category id=\"a\" name=\"A\"/></PRESETMANIFEST>", {}, "a:A{}" },
        { "category without id", "<presetManifest><category name=\"A\"/></presetManifest>",
          lines ({ "category missing id" }), ":A{}" },
        { "category without name", "<presetManifest><category id=\"a\"/></presetManifest>",
          lines ({ "category 'a' missing name" }), "a:{}" },
        { "preset without xml", manifestWith ("<preset displayName=\"foo\"/>"),
          lines ({ "entry 'foo' missing xml attribute", unavailable ("", "foo") }), "init:INIT{/foo!}" },
        { "preset without displayName", manifestWith ("<preset xml=\"init_clean.xml\"/>"),
          lines ({ "entry with xml='init_clean.xml' missing displayName attribute" }), "init:INIT{init_clean.xml/}" },
        { "preset file not embedded", manifestWith ("<preset xml=\"acid_seq_303.xml\" displayName=\"acid seq\"/><preset xml=\"init_clean.xml\" displayName=\"init clean\"/>"),
          lines ({ unavailable ("acid_seq_303.xml", "acid seq") }), "init:INIT{acid_seq_303.xml/acid seq! init_clean.xml/init clean}" },
        { "signature of 3 pairs",
          manifestWith ("<preset xml=\"init_clean.xml\" displayName=\"init clean\"><signature><pair label=\"a\" value=\"1\"/>"
                        "<pair label=\"b\" value=\"2\"/><pair label=\"c\" value=\"3\"/></signature></preset>"),
          lines ({ "'init clean' has 3 signature pairs (expected 0 or 6)" }), "init:INIT{init_clean.xml/init clean}" },
        { "empty signature", manifestWith ("<preset xml=\"init_clean.xml\" displayName=\"init clean\"><signature/></preset>"),
          {}, "init:INIT{init_clean.xml/init clean}" },
        { "self-referencing entity",
          "<!DOCTYPE presetManifest [<!ENTITY a \"x&a;\">]><presetManifest><category id=\"&a;\" name=\"A\"/></presetManifest>",
          lines ({ "failed to parse embedded manifest_xml" }), "" },
        { "nesting far deeper than any manifest",
          manifestWith ("<preset xml=\"init_clean.xml\" displayName=\"x\"><description>" + nestedMarkup (5000) + "</description></preset>"),
          lines ({ "failed to parse embedded manifest_xml" }), "" },
        { "same file listed twice",
          "<presetManifest><category id=\"a\" name=\"A\"><preset xml=\"init_clean.xml\" displayName=\"one\"/></category>"
          "<category id=\"b\" name=\"B\"><preset xml=\"init_clean.xml\" displayName=\"two\"/></category></presetManifest>",
          lines ({ "xml 'init_clean.xml' listed more than once (entry 'two')" }),
          "a:A{init_clean.xml/one}b:B{init_clean.xml/two}" },
        { "same category id twice",
          "<presetManifest><category id=\"a\" name=\"A\"/><category id=\"a\" name=\"B\"/></presetManifest>",
          lines ({ "category id 'a' used more than once" }), "a:A{}a:B{}" },
        { "displayCount that disagrees with the presets",
          "<presetManifest><category id=\"a\" name=\"A\" displayCount=\"3\"><preset xml=\"init_clean.xml\" displayName=\"init clean\"/></category></presetManifest>",
          lines ({ "category 'a' displayCount 3 but it holds 1 presets" }), "a:A{init_clean.xml/init clean}" },
    };

    for (const auto& row : rows)
    {
        // Declared before parse runs and renewed for each row, so that it catches this row's
        // messages and no earlier ones.
        CapturedLog log;
        const auto categories = parse (row.manifest);
        EXPECT_EQ (log.lines, row.expectedLines) << row.what << "\n" << log.lines.joinIntoString ("\n");
        EXPECT_EQ (outline (categories), row.expectedOutline) << row.what;
    }
}

TEST (PresetManifestParser, KeepsDisplayCountAsWritten)
{
    // Reading stops at the first character that is no digit, so 12abc gives 12 and abc gives 0. A
    // minus sign is kept, and a number too large for an int ends at its maximum, 2147483647.
    const std::pair<const char*, int> rows[] = {
        { "", 0 }, { "displayCount=\"1\"", 1 }, { "displayCount=\"12abc\"", 12 },
        { "displayCount=\"abc\"", 0 }, { "displayCount=\"-4\"", -4 }, { "displayCount=\"99999999999999999999\"", 2147483647 },
    };

    for (const auto& [attribute, expected] : rows)
    {
        CapturedLog log; // mismatches are reported, the value stays
        const auto categories = parse (std::string ("<presetManifest><category id=\"a\" name=\"A\" ") + attribute
                                       + "><preset xml=\"init_clean.xml\" displayName=\"init clean\"/></category></presetManifest>");
        ASSERT_EQ (categories.size(), 1u);
        EXPECT_EQ (categories[0].displayCount, expected) << attribute;
    }
}

TEST (PresetManifestParser, NeverLooksUpFileNamesThatCouldReachAnotherResource)
{
    // Each of these maps, by "." -> "_", onto a resource that exists in the fixture.
    const char* const names[] = { "init.clean.xml", "init_clean_xml", "manifest.xml", "Init_Clean.xml",
                                  "../init_clean.xml", "init clean.xml", "9lives.xml" };

    // The names vary by an extra dot, a missing dot, capitals, a path, a blank and a leading
    // digit. Converting manifest.xml plainly would give manifest_xml, which the fixture holds, and
    // the preset would wrongly count as available.
    for (const char* name : names)
    {
        CapturedLog log;
        const auto categories = parse (manifestWith (std::string ("<preset xml=\"") + name + "\" displayName=\"x\"/>"));
        ASSERT_EQ (categories.size(), 1u);
        ASSERT_EQ (categories[0].presets.size(), 1u);
        EXPECT_FALSE (categories[0].presets[0].available) << name;
        // Two messages are due, the refused name first and then the usual one for an unavailable
        // entry. The count is asserted because both lines are indexed below.
        ASSERT_EQ (log.lines.size(), 2) << name;
        // Compares just the start, so the wording after this part of the message is left open.
        EXPECT_TRUE (log.lines[0].startsWith (line (std::string ("xml '") + name + "' is not a factory preset file name"))) << name;
        EXPECT_EQ (log.lines[1], line (unavailable (name, "x"))) << name;
    }
}

TEST (PresetManifestParser, ReadsTheManifestResourceBytes)
{
    const std::string good = "<presetManifest><category id=\"a\" name=\"A\"/></presetManifest>";
    struct Row
    {
        const char* what;
        const char* data;
        int size;
        juce::StringArray expectedLines;
        std::string expectedOutline;
    };
    // The rows below keep bare pointers into these strings, so the strings must be named, outlive
    // the table and stay unchanged.
    const std::string withMark = "\xef\xbb\xbf" + good;
    // The byte 0xff cannot occur in UTF-8, so the text must be refused although its markup is well
    // formed.
    const std::string invalid = "<presetManifest><category id=\"\xff\" name=\"A\"/></presetManifest>";
    // Null data, a size of zero and a negative size all count as not embedded. The row with one
    // byte less loses the final bracket of the root's end tag; the full text is still in memory,
    // so it fails only if the parser respects the given size.
    const Row rows[] = {
        { "not embedded", nullptr, 0, lines ({ "manifest_xml not embedded in BinaryData" }), "" },
        { "empty resource", good.data(), 0, lines ({ "manifest_xml not embedded in BinaryData" }), "" },
        { "negative size", good.data(), -1, lines ({ "manifest_xml not embedded in BinaryData" }), "" },
        { "exactly the given size", good.data(), static_cast<int> (good.size()), {}, "a:A{}" },
        { "size cutting the text short", good.data(), static_cast<int> (good.size()) - 1,
          lines ({ "failed to parse embedded manifest_xml" }), "" },
        { "byte-order mark first", withMark.data(), static_cast<int> (withMark.size()), {}, "a:A{}" },
        { "not UTF-8", invalid.data(), static_cast<int> (invalid.size()), lines ({ "failed to parse embedded manifest_xml" }), "" },
    };

    for (const auto& row : rows)
    {
        CapturedLog log;
        const auto categories = parseManifestBytes (row.data, row.size, embeddedPresets().lookup());
        EXPECT_EQ (log.lines, row.expectedLines) << row.what;
        EXPECT_EQ (outline (categories), row.expectedOutline) << row.what;
    }
}
