// The help panel: which page's help it shows, what it offers and how it closes.
#include "processor/CatalogueTestSupport.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/HelpPanel.h"

#include <gtest/gtest.h>

namespace
{
using catalogue_test::CapturedLog;
using catalogue_test::FixtureResources;
using quarlow::learning::Catalogue;
using quarlow::ui::widgets::HelpPanel;

// Builds a catalogue whose "learning_xml" resource is the given text, so a test can feed it
// damaged or empty documents. The log capture is declared first and so is destroyed last, which
// keeps it in place for the whole construction. The capture and the resources both end when the
// function returns.
Catalogue fixtureCatalogue (const std::string& document)
{
    CapturedLog quiet;
    FixtureResources resources;
    resources.with ("learning_xml", document);
    return Catalogue (resources.lookup());
}

// Gives the tests a panel that already has a size, since the layout rectangles they read depend on
// it. The panel takes the catalogue by reference, so declare the catalogue before this object and
// keep it alive longer.
struct Panel
{
    explicit Panel (const Catalogue& catalogue) : panel (catalogue, {}) { panel.setBounds (932, 64, 420, 776); }
    HelpPanel panel;
};

TEST (HelpPanel, ShowsEachPagesHelpAndOffersTheGuideOnlyWhereItRuns)
{
    const Catalogue catalogue;
    Panel p (catalogue);
    juce::StringArray guided;
    p.panel.onGuideMe = [&] (const juce::String& id) { guided.add (id); };

    // One page number with the text and guide button it must lead to. The summary is matched by
    // its beginning alone, so later sentences can be reworded without touching the table.
    struct Case
    {
        int page;
        const char* title;
        const char* summaryStart;
        bool guide;
    };
    // Pages 0 to 4 each have their own title. Page 7 stands for a number outside that range and
    // must give the Sound page again, guide included. Of the five pages just Sound and Matrix
    // offer the guide.
    const Case cases[] = {
        { 0, "Sound Help", "Shape the oscillator", true },     { 1, "Perform Help", "Perform controls how", false },
        { 2, "Pattern Help", "Pattern is where", false },      { 3, "Effects Help", "Effects finish the sound", false },
        { 4, "Matrix Help", "The Matrix shows", true },        { 7, "Sound Help", "Shape the oscillator", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        // The same panel and list serve all the cases, so an id left from the page before would
        // otherwise count for this one.
        guided.clear();
        p.panel.setActivePage (c.page);
        EXPECT_EQ (p.panel.getTitle(), c.title);
        EXPECT_TRUE (p.panel.getContent().summary.startsWith (c.summaryStart));
        EXPECT_EQ (p.panel.getGuideButton().isVisible(), c.guide);
        const auto& layout = p.panel.getLayout();
        // Layout and visibility are checked separately because the button can be hidden while its
        // place is still reserved, which would leave a gap in the column.
        EXPECT_EQ (layout.guideButton.isEmpty(), ! c.guide);
        EXPECT_EQ (layout.actions.size(), 2u);
        EXPECT_FALSE (layout.relatedText.isEmpty());
        // Nothing runs off the panel's bottom.
        EXPECT_LE (layout.relatedText.getBottom(), p.panel.getHeight() - 24);

        // The handler is called directly, even where the button is hidden. On pages without a
        // guide it must therefore report nothing by itself; where there is one, exactly one id
        // arrives.
        p.panel.getGuideButton().onClick();
        EXPECT_EQ (guided, c.guide ? juce::StringArray ("modulate-filter-cutoff") : juce::StringArray());
    }
}

// Pins the column's arithmetic for a panel 420 wide with margins of 24. The text width is 420 - 48
// = 372, and the close button starts at 420 - 24 - 48 = 348. The label stops 16 before it, so its
// width is 348 - 16 - 24 = 308. Rows further down are checked relative to the one above, because
// the text heights depend on the font.
TEST (HelpPanel, LaysTheSoundPageOutInRowsFromTheTop)
{
    const Catalogue catalogue;
    Panel p (catalogue);
    p.panel.setBounds (0, 0, 420, 776);
    const auto& l = p.panel.getLayout();
    EXPECT_EQ (l.closeButton, juce::Rectangle<int> (348, 24, 48, 48));
    EXPECT_EQ (l.labelLine, juce::Rectangle<int> (24, 24, 308, 24));
    EXPECT_EQ (l.titleLine, juce::Rectangle<int> (24, 52, 308, 38));
    EXPECT_EQ (l.summary.getPosition(), juce::Point<int> (24, 98));
    EXPECT_EQ (l.summary.getWidth(), 372);
    EXPECT_EQ (l.tryThisLabel.getY(), l.summary.getBottom() + 32);
    EXPECT_EQ (l.actions[0].getY(), l.tryThisLabel.getBottom() + 8);
    EXPECT_EQ (l.actions[1].getY(), l.actions[0].getBottom() + 16);
    EXPECT_EQ (l.guidedLabel.getY(), l.actions[1].getBottom() + 24);
    EXPECT_EQ (l.guideButton.getHeight(), 48);
    EXPECT_EQ (l.relatedLabel.getY(), l.guideButton.getBottom() + 24);
    EXPECT_EQ (l.relatedText.getHeight(), 44);
    // The rectangles above are just numbers until the child components use them, so the real
    // bounds of both buttons are compared as well.
    EXPECT_EQ (p.panel.getCloseButton().getBounds(), l.closeButton);
    EXPECT_EQ (p.panel.getGuideButton().getBounds(), l.guideButton);
}

// Three pages cover three ways a tutorial can be unusable: page 0 names a complete one that is not
// the coach's, page 1 names an id that does not exist, and page 2 names the coach's id but with a
// single step.
TEST (HelpPanel, DamagedOrUnusualEntriesShowOnlyWhatCanBeUsed)
{
    const auto catalogue = fixtureCatalogue (R"(<learning>
      <pages>
        <page id="sound" tutorial="make-this-preset-yours"><summary>S</summary>
          <tryThis><action>a1</action><action>a2</action><action>a3</action><action>a4</action><action>a5</action></tryThis>
        </page>
        <page id="macros" tutorial="missing"><summary>M</summary></page>
        <page id="pattern" tutorial="modulate-filter-cutoff"><summary>P</summary></page>
      </pages>
      <tutorials>
        <tutorial id="make-this-preset-yours" title="Yours"><summary>Y</summary><steps><step>1</step><step>2</step></steps></tutorial>
        <tutorial id="modulate-filter-cutoff" title="Route"><summary>R</summary><steps><step>only one</step></steps></tutorial>
      </tutorials>
    </learning>)");
    Panel p (catalogue);
    int guides = 0;
    p.panel.onGuideMe = [&] (const juce::String&) { ++guides; };

    // Five actions, three drawn; a tutorial the coach cannot run keeps its section but no button.
    const auto& content = p.panel.getContent();
    EXPECT_EQ (content.actions, juce::StringArray ({ "a1", "a2", "a3" }));
    EXPECT_EQ (p.panel.getLayout().actions.size(), 3u);
    // A fatal check, because the next line reads through this pointer.
    ASSERT_NE (content.tutorial, nullptr);
    EXPECT_EQ (content.tutorial->title, "Yours");
    EXPECT_FALSE (p.panel.getLayout().tutorialSummary.isEmpty());
    EXPECT_TRUE (p.panel.getLayout().guideButton.isEmpty());
    EXPECT_FALSE (p.panel.getGuideButton().isVisible());

    // A tutorial the catalogue lacks: no section at all.
    p.panel.setActivePage (1);
    EXPECT_EQ (p.panel.getContent().tutorial, nullptr);
    EXPECT_TRUE (p.panel.getLayout().guidedLabel.isEmpty());
    EXPECT_FALSE (p.panel.getGuideButton().isVisible());

    // The coach's tutorial with a step missing is not offered either.
    p.panel.setActivePage (2);
    EXPECT_NE (p.panel.getContent().tutorial, nullptr);
    EXPECT_FALSE (p.panel.getGuideButton().isVisible());
    // No button is clicked in this test, so a count above zero would mean that changing the page
    // had started a guide.
    EXPECT_EQ (guides, 0);
}

// The document parses but its root is not the expected one, so no page has an entry. The panel
// must fall back to one sentence, drop the sections below it and still leave the user a way to
// close it.
TEST (HelpPanel, EmptyCatalogueShowsOnlyTheNotAvailableText)
{
    const auto catalogue = fixtureCatalogue ("<help/>");
    Panel p (catalogue);
    for (int page : { 0, 4 })
    {
        p.panel.setActivePage (page);
        const auto& l = p.panel.getLayout();
        EXPECT_EQ (p.panel.getContent().summary, "Help for this page is not available yet.");
        EXPECT_FALSE (l.summary.isEmpty());
        EXPECT_TRUE (l.tryThisLabel.isEmpty() && l.actions.empty() && l.guidedLabel.isEmpty() && l.relatedLabel.isEmpty());
        EXPECT_FALSE (p.panel.getGuideButton().isVisible());
        EXPECT_TRUE (p.panel.getCloseButton().isVisible());
    }
}

// Without a close callback Escape must be reported as unhandled, so that the key can travel on to
// another component. Once the callback is set, Escape and the button add one call each, which
// makes two, and the letter adds none.
TEST (HelpPanel, EscapeAndTheCloseButtonAskToClose)
{
    const Catalogue catalogue;
    Panel p (catalogue);
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    EXPECT_FALSE (p.panel.keyPressed (escape));

    int closes = 0;
    p.panel.onClose = [&] { ++closes; };
    EXPECT_TRUE (p.panel.keyPressed (escape));
    EXPECT_FALSE (p.panel.keyPressed (juce::KeyPress ('a')));
    p.panel.getCloseButton().onClick();
    EXPECT_EQ (closes, 2);
    EXPECT_EQ (p.panel.getCloseButton().getTitle(), "Close help");
    EXPECT_EQ (p.panel.getGuideButton().getTooltip(), "Start the guided tutorial for this page.");
}

TEST (HelpPanel, PaintsTheTitleAndStaysInsideItsRows)
{
    const Catalogue catalogue;
    Panel p (catalogue);
    p.panel.setBounds (0, 0, 420, 776);
    const auto image = quarlow::test::paintComponent (p.panel);
    EXPECT_FALSE (quarlow::test::isBlank (image));
    // Below the last row there is only the panel's own surface.
    const auto bottom = p.panel.getLayout().relatedText.getBottom() + 4;
    // Sampled 6 pixels above the bottom edge, below the scanned area, as the reference for the
    // bare surface.
    const auto background = image.getPixelAt (200, 770);
    // Every third pixel is enough to find stray text. The related text may end at 752 at the
    // latest (776 - 24), so the scan starts at 756 or higher up and has at least one row to look
    // at.
    for (int y = bottom; y < 760; y += 3)
        for (int x = 30; x < 390; x += 3)
            ASSERT_TRUE (quarlow::test::coloursNear (image.getPixelAt (x, y), background, 12)) << x << "," << y;
}
} // namespace
