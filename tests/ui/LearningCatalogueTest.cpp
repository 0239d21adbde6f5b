// The learning catalogue: how the document is read, what the embedded one holds, and that all
// of it can be drawn where the help panel and the coach put it.
#include "processor/CatalogueTestSupport.h"
#include "ui/GlyphCoverage.h"
#include "ui/CoachOverlay.h"
#include "ui/LearningCatalogue.h"
#include "ui/TypeFaces.h"
#include "ui/TypeScale.h"
#include "ui/widgets/HelpPanelLayout.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using catalogue_test::CapturedLog;
using catalogue_test::FixtureResources;
using quarlow::learning::Catalogue;

// Puts the document in a resource table under the name the catalogue looks up, and builds the
// catalogue through the constructor that takes such a lookup. The table is local and gone once
// this returns, so the tests rely on the constructor having read everything by then.
Catalogue parse (const std::string& document)
{
    FixtureResources resources;
    resources.with ("learning_xml", document);
    return Catalogue (resources.lookup());
}

TEST (LearningCatalogue, BrokenDocumentsLeaveItEmptyWithTheirLogLine)
{
    struct Case
    {
        const char* name;
        // Without a value nothing is put in the resource table, while an empty string puts in an
        // entry of length zero. Both are expected to end in the same log line.
        std::optional<std::string> document;
        const char* line;
    };
    // The last case is well formed and holds a page with an id, so its empty lists show that a
    // wrong root name is enough to refuse the whole document.
    const Case cases[] = {
        { "no resource", std::nullopt, "learning catalogue: learning_xml not embedded in BinaryData" },
        { "empty resource", std::string(), "learning catalogue: learning_xml not embedded in BinaryData" },
        { "malformed", "<learning><pages>", "learning catalogue: failed to parse embedded learning_xml" },
        { "wrong root", "<help><pages><page id=\"sound\"/></pages></help>",
          "learning catalogue: root element is 'help', expected 'learning'" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The log has to exist before the catalogue is built, because the constructor does the
        // parsing and the complaining. Each pass has its own, so one case's line can't satisfy the
        // next.
        CapturedLog log;
        FixtureResources resources;
        if (c.document)
            resources.with ("learning_xml", *c.document);
        const Catalogue catalogue (resources.lookup());
        EXPECT_TRUE (catalogue.pages.empty());
        EXPECT_TRUE (catalogue.topics.empty());
        EXPECT_TRUE (catalogue.tutorials.empty());
        // Compares the whole list, so a second line fails the case as surely as a missing or
        // different one.
        EXPECT_EQ (log.lines, juce::StringArray (c.line));
    }
}

TEST (LearningCatalogue, TextsAreTrimmedAndEmptyOrUnknownEntriesDropped)
{
    CapturedLog log;
    // One document holds the edge cases side by side: padded attributes, elements of an unexpected
    // name, blank texts, and entries with a missing or empty id. The checks below follow its order
    // from pages to tutorials.
    const auto catalogue = parse (R"(<learning>
      <pages>
        <note>skipped</note>
        <page id="  sound " title=" Sound " tutorial=" t1 ">
          <summary>
             Shape <b>first</b>.
          </summary>
          <tryThis><action> One </action><action>   </action><hint>no</hint><action>Two</action></tryThis>
          <related>
            <topic id="x">  Text  </topic>
            <topic id="" title="Dropped"/>
            <topic id="y" title="Titled">ignored</topic>
            <topic id="z" title=""/>
          </related>
        </page>
        <page title="No id"/>
        <page id="bare"/>
      </pages>
      <topics><topic id=" a " title=" A "><body> Body </body></topic><topic title="no id"/></topics>
      <tutorials>
        <tutorial id="t1" title=" T "><summary> S </summary><steps><step> First </step><step/><step>Second</step></steps></tutorial>
        <tutorial id=""><steps><step>x</step></steps></tutorial>
      </tutorials>
    </learning>)");
    // Dropping an entry is silent. Only a document that can't be used as a whole is expected to
    // log.
    EXPECT_TRUE (log.lines.isEmpty());

    // The note and the page without an id are gone, which leaves "sound" and "bare". The assert
    // stops the test before an index could run past the end.
    ASSERT_EQ (catalogue.pages.size(), 2u);
    const auto& sound = catalogue.pages[0];
    EXPECT_EQ (sound.id, "sound");
    EXPECT_EQ (sound.title, "Sound");
    EXPECT_EQ (sound.tutorial, "t1");
    // Text inside the nested element is joined to the text around it, and the line breaks at both
    // ends are trimmed away.
    EXPECT_EQ (sound.summary, "Shape first.");
    // Of the four children, the blank action and the hint drop out, and the other two keep their
    // order.
    EXPECT_EQ (sound.tryThis, juce::StringArray ({ "One", "Two" }));
    // Four topics are written. The one with the empty id is dropped although it has a title, since
    // the id is what an entry can't do without.
    ASSERT_EQ (sound.related.size(), 3u);
    // This topic has no title attribute, so its trimmed element text becomes the title. Id and
    // title are joined with a bar so that one comparison covers both.
    EXPECT_EQ (sound.related[0].id + "|" + sound.related[0].title, "x|Text");
    // When both are given, the title attribute wins over the element text.
    EXPECT_EQ (sound.related[1].id + "|" + sound.related[1].title, "y|Titled");
    // An empty title doesn't drop the entry, as it has an id.
    EXPECT_EQ (sound.related[2].id + "|" + sound.related[2].title, "z|");

    const auto& bare = catalogue.pages[1];
    EXPECT_EQ (bare.id, "bare");
    EXPECT_TRUE (bare.title.isEmpty() && bare.summary.isEmpty() && bare.tutorial.isEmpty());
    EXPECT_TRUE (bare.tryThis.isEmpty() && bare.related.empty());

    ASSERT_EQ (catalogue.topics.size(), 1u);
    EXPECT_EQ (catalogue.topics[0].id + "|" + catalogue.topics[0].title + "|" + catalogue.topics[0].body, "a|A|Body");

    ASSERT_EQ (catalogue.tutorials.size(), 1u);
    EXPECT_EQ (catalogue.tutorials[0].title + "|" + catalogue.tutorials[0].summary, "T|S");
    // The empty step is removed, so "Second" moves from third place to second. Steps are counted
    // after this removal.
    EXPECT_EQ (catalogue.tutorials[0].steps, juce::StringArray ({ "First", "Second" }));

    // Compares addresses, not contents: the find methods return a pointer to the catalogue's own
    // entry, so it is good only while the catalogue lives and its list stays unchanged.
    EXPECT_EQ (catalogue.findPage ("sound"), &catalogue.pages[0]);
    // Ids are matched with their case, and an id that isn't there gives null.
    EXPECT_EQ (catalogue.findPage ("Sound"), nullptr);
    EXPECT_EQ (catalogue.findTutorial ("t1"), &catalogue.tutorials[0]);
    EXPECT_EQ (catalogue.findTutorial ("t2"), nullptr);
}

TEST (LearningCatalogue, OnlyTheCoachTutorialWithTwoStepsCanRun)
{
    struct Case
    {
        const char* name;
        const char* tutorials;
        const char* id;
        bool runs;
    };
    // A tutorial needs both the right id and enough steps. The second case writes two steps, but
    // the blank one is dropped while parsing, so one counts. The last case has two good steps and
    // is still refused because of its id.
    const Case cases[] = {
        { "two steps", R"(<tutorial id="modulate-filter-cutoff"><steps><step>a</step><step>b</step></steps></tutorial>)",
          "modulate-filter-cutoff", true },
        { "one step left", R"(<tutorial id="modulate-filter-cutoff"><steps><step>a</step><step> </step></steps></tutorial>)",
          "modulate-filter-cutoff", false },
        { "no steps", R"(<tutorial id="modulate-filter-cutoff"/>)", "modulate-filter-cutoff", false },
        { "missing", R"(<tutorial id="other"><steps><step>a</step><step>b</step></steps></tutorial>)",
          "modulate-filter-cutoff", false },
        { "another tutorial", R"(<tutorial id="make-this-preset-yours"><steps><step>a</step><step>b</step></steps></tutorial>)",
          "make-this-preset-yours", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CapturedLog log;
        // The document has tutorials only, so the answer can't depend on a page that refers to the
        // tutorial.
        const auto catalogue = parse (std::string ("<learning><tutorials>") + c.tutorials + "</tutorials></learning>");
        EXPECT_EQ (quarlow::learning::canRunTutorial (catalogue, c.id), c.runs);
    }
}

TEST (EmbeddedLearningCatalogue, HoldsEveryPageTopicAndTutorialInOrderWithoutComplaint)
{
    CapturedLog log;
    // The default constructor reads the embedded document, so the expectations below have to
    // change together with that document. The log is already capturing here, as in the tests
    // above.
    const Catalogue catalogue;
    EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("\n");

    struct PageRow
    {
        const char* id;
        const char* title;
        const char* tutorial;
        const char* related; // id=title pairs
    };
    // The rows are compared by position, so moving a page fails the test too. An empty tutorial
    // means that the page names none.
    const PageRow pages[] = {
        { "sound", "Sound", "modulate-filter-cutoff", "phase-distortion=Phase distortion;shape-dcw=Shape and DCW" },
        { "macros", "Perform", "", "macros=Macros;modulation=Modulation" },
        { "pattern", "Pattern", "", "performance=Performance" },
        { "fx", "Effects", "", "preset-tweaking=Tweaking presets" },
        { "matrix", "Matrix", "modulate-filter-cutoff", "modulation=Modulation;shape-dcw=Shape and DCW" },
    };
    // Has to be an assert, as the loop below indexes both lists with the same counter.
    ASSERT_EQ (catalogue.pages.size(), std::size (pages));
    for (size_t i = 0; i < std::size (pages); ++i)
    {
        const auto& page = catalogue.pages[i];
        SCOPED_TRACE (pages[i].id);
        EXPECT_EQ (page.id, pages[i].id);
        EXPECT_EQ (page.title, pages[i].title);
        EXPECT_EQ (page.tutorial, pages[i].tutorial);
        EXPECT_TRUE (page.summary.isNotEmpty());
        EXPECT_EQ (page.tryThis.size(), 2);
        // Flattens the related topics to the form of the row, such as
        // "macros=Macros;modulation=Modulation", so that a single comparison covers ids, titles,
        // order and number.
        juce::StringArray related;
        for (const auto& topic : page.related)
            related.add (topic.id + "=" + topic.title);
        EXPECT_EQ (related.joinIntoString (";"), pages[i].related);
    }
    EXPECT_EQ (catalogue.pages[4].summary, "The Matrix shows what is moving what. Sources create motion; destinations are the "
                                           "controls being moved.");

    juce::StringArray topics;
    // A topic without a body gets a suffix that no expected string has, so the comparison below
    // also proves that each body holds text.
    for (const auto& topic : catalogue.topics)
        topics.add (topic.id + "=" + topic.title + (topic.body.isEmpty() ? " (no body)" : ""));
    EXPECT_EQ (topics, juce::StringArray ({ "phase-distortion=Phase distortion", "shape-dcw=Shape and DCW", "modulation=Modulation",
                                            "macros=Macros", "performance=Performance", "preset-tweaking=Tweaking presets" }));

    ASSERT_EQ (catalogue.tutorials.size(), 2u);
    EXPECT_EQ (catalogue.tutorials[0].id + "=" + catalogue.tutorials[0].title, "make-this-preset-yours=Make This Preset Yours");
    EXPECT_EQ (catalogue.tutorials[0].steps.size(), 5);
    const auto& guided = catalogue.tutorials[1];
    EXPECT_EQ (guided.id + "=" + guided.title, "modulate-filter-cutoff=Create a modulation route");
    EXPECT_EQ (guided.summary, "Connect LFO 1 to Filter Cutoff so the sound moves on its own.");
    EXPECT_EQ (guided.steps, juce::StringArray ({ "Start with LFO 1.", "Drag LFO 1 onto Filter Cutoff." }));
    // Ties the document to the code: renaming this tutorial or emptying one of its two steps would
    // stop it from running.
    EXPECT_TRUE (quarlow::learning::canRunTutorial (catalogue, "modulate-filter-cutoff"));
}

// Every text of the document, with what the panel adds around it.
juce::String everyShownText (const Catalogue& catalogue)
{
    // The panel's own words are typed in here, not read from the panel, so new wording there is
    // covered only once it is added to this string.
    juce::String all ("HELP TRY THIS GUIDED RELATED Guide me Help for this page is not available yet. 123 / Cancel Assign for me");
    for (const auto& page : catalogue.pages)
    {
        // The pieces are run together without separators, since only the characters that occur
        // matter and not the words.
        all << page.id << page.title << page.summary << page.tryThis.joinIntoString ("") << page.tutorial;
        for (const auto& topic : page.related)
            all << topic.id << topic.title;
    }
    for (const auto& topic : catalogue.topics)
        all << topic.id << topic.title << topic.body;
    for (const auto& tutorial : catalogue.tutorials)
        all << tutorial.id << tutorial.title << tutorial.summary << tutorial.steps.joinIntoString ("");
    return all;
}

// The framework has no glyph fallback for embedded faces: a character the face lacks would show
// as the face's missing-glyph box.
TEST (EmbeddedLearningCatalogue, EveryCharacterHasAGlyphInTheFacesThatDrawIt)
{
    const Catalogue catalogue;
    const auto text = everyShownText (catalogue);
    // The fixed words above come to about 100 characters, so passing 1000 proves that the
    // catalogue added its texts. With an empty catalogue the glyph check would pass without
    // testing much.
    ASSERT_GT (text.length(), 1000);
    // The check itself finds a character the faces lack.
    const auto lacking = quarlow::test::charactersWithoutGlyph (quarlow::ui::type::typefaceFor (quarlow::ui::type::FontFace::book),
                                                                juce::String (juce::CharPointer_UTF8 ("a \xe4\xb8\x80")));
    // The three escaped bytes are the UTF-8 form of U+4E00. The "a" and the space have glyphs, so
    // exactly one character is reported.
    ASSERT_EQ (lacking.size(), 1);
    EXPECT_TRUE (lacking[0].startsWith ("U+4E00")) << lacking[0];

    using F = quarlow::ui::type::FontFace;
    // Two faces are taken from their text styles, so a style that moves to another face is checked
    // with that face. The whole text is tried in each one, whichever part it draws.
    for (const auto face : { F::book, F::bold, quarlow::ui::type::textStyleSpec (2).face, quarlow::ui::type::textStyleSpec (4).face })
    {
        SCOPED_TRACE ((int) face);
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (quarlow::ui::type::typefaceFor (face), text), juce::StringArray());
    }
}

// Measured with the panel's own wrapping at the panel's widths (420 wide, 24 px margins).
TEST (EmbeddedLearningCatalogue, EveryTextFitsTheLinesItsPlaceAllows)
{
    using quarlow::ui::widgets::HelpPanelFonts;
    using quarlow::ui::widgets::WrappedText;
    const Catalogue catalogue;
    constexpr int contentWidth = 420 - 48;
    const auto body = HelpPanelFonts::body();

    for (const auto& page : catalogue.pages)
    {
        SCOPED_TRACE (page.id);
        EXPECT_LE (WrappedText::lineCount (body, page.summary, contentWidth), 4);
        // Actions get 40 px less than the other texts: 372 - 40 = 332.
        for (const auto& action : page.tryThis)
            EXPECT_LE (WrappedText::lineCount (body, action, contentWidth - 40), 3) << action;
        // The titles are joined and wrapped as one run, as in "Macros / Modulation", so the limit
        // of two lines holds for all of a page's topics together.
        juce::StringArray titles;
        for (const auto& topic : page.related)
            titles.add (topic.title);
        EXPECT_LE (WrappedText::lineCount (HelpPanelFonts::related(), titles.joinIntoString (" / "), contentWidth), 2);
    }
    for (const auto& tutorial : catalogue.tutorials)
        EXPECT_LE (WrappedText::lineCount (body, tutorial.summary, contentWidth), 2) << tutorial.id;

    using quarlow::ui::CoachOverlay;
    // The bubble is placed at the origin, so the area comes out relative to its corner. Pinning
    // the area makes a change of bubble size show here, before the steps are measured against it.
    const auto area = CoachOverlay::textArea ({ 0, 0, CoachOverlay::bubbleWidth, CoachOverlay::bubbleHeight });
    EXPECT_EQ (area, juce::Rectangle<int> (16, 16, 268, 40));
    for (const auto& step : catalogue.findTutorial ("modulate-filter-cutoff")->steps)
    {
        EXPECT_TRUE (CoachOverlay::fitsStepArea (step, area.getWidth(), area.getHeight())) << step;
        // Guards the check above, which a text that wraps to no lines at all might also pass.
        EXPECT_GT (WrappedText::lineCount (quarlow::ui::type::font (4), step, area.getWidth()), 0);
    }
    // And the check itself refuses what would be cut.
    EXPECT_FALSE (CoachOverlay::fitsStepArea (catalogue.pages[0].summary, area.getWidth(), area.getHeight()));
}
} // namespace
