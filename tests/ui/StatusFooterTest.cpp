/*
 * Exercises a footer widget made of a load readout, page tabs, a help button and modulation source
 * chips. The readout and tab tests pass a null pointer and drive the footer through its setters,
 * whose effect is checked straight away. A tab click instead arrives through the message queue, so
 * its test pumps messages before checking. The chip test first checks the layout arithmetic
 * through static functions, then builds a footer on a real processor's apvts.
 */
#include "processor/QuarlowAudioProcessor.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/StatusFooter.h"
#include "RepaintSpy.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::ui::Token;
using quarlow::ui::widgets::StatusFooter;

TEST (StatusFooter, ReadoutShowsRateAndLoad)
{
    // The rate is rounded to one decimal and a zero decimal is dropped, so 22050 Hz reads 22.1 and
    // 48000 Hz reads 48.
    for (const auto& [hz, text] : { std::pair { 44100.0, "44.1 kHz" }, { 48000.0, "48 kHz" }, { 96000.0, "96 kHz" }, { 22050.0, "22.1 kHz" } })
        EXPECT_EQ (StatusFooter::sampleRateText (hz), text);

    StatusFooter footer (nullptr);
    auto& readout = footer.getReadout();
    footer.setSampleRate (44100.0);
    // The text is rounded but the colour is chosen from the raw load: 69.6 already reads 70% and
    // keeps the quiet colour, while 70.0 reads the same and turns to the warning colour.
    footer.setCpuLoad (69.6f);
    EXPECT_EQ (readout.getValueText(), "70%");
    EXPECT_EQ (readout.getValueColour(), quarlow::ui::token (Token::textTertiary));
    EXPECT_EQ (readout.getHelpText(), juce::String (juce::CharPointer_UTF8 ("Audio ON \xc2\xb7 44.1 kHz \xc2\xb7 CPU 70%")));
    EXPECT_EQ (readout.getTitle(), "CPU load");
    footer.setCpuLoad (70.0f);
    EXPECT_EQ (readout.getValueText(), "70%");
    EXPECT_EQ (readout.getValueColour(), quarlow::ui::token (Token::semanticWarn));
}

// The editor sets the load 20 times a second, and with audio running it moves by fractions of a
// percent: only a change the readout shows may repaint it.
TEST (StatusFooter, ReadoutRepaintsOnlyForWhatItShows)
{
    StatusFooter footer (nullptr);
    footer.setSampleRate (48000.0);
    footer.setCpuLoad (3.0f);
    auto& spy = quarlow::test::RepaintSpy::attach (footer.getReadout());

    struct Step
    {
        float load;
        bool repaints;
    };
    // Each step is compared with the one before, starting from 3%. 3.2 and 2.6 still read 3%, 3.6
    // reads 4%. From 69.6 to 70.1 and back to 69.8 the text stays 70%, but the colour crosses the
    // threshold at 70, so both must repaint.
    for (const auto& [load, repaints] : { Step { 3.2f, false }, { 2.6f, false }, { 3.6f, true }, { 69.6f, true }, { 70.1f, true }, { 69.8f, true } })
    {
        spy.reset();
        footer.setCpuLoad (load);
        EXPECT_EQ (spy.requests > 0, repaints) << "load " << load;
    }
}

TEST (StatusFooter, TabsSelectTheirPagesInScreenOrder)
{
    StatusFooter footer (nullptr);
    footer.setBounds (16, 856, 1336, 32);
    std::vector<int> selected;
    footer.onPageSelected = [&] (int page) { selected.push_back (page); };

    // Main, FX, Matrix, Perform, Seq from the left.
    const int pagesOnScreen[] { 0, 3, 4, 1, 2 };
    // Page numbers are not screen positions: page 3 is in the second slot, at x 108, and page 2 in
    // the last.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (footer.tabForPage (pagesOnScreen[i]).getX(), i * 108);
    EXPECT_TRUE (footer.tabForPage (2).isLastInGroup);
    EXPECT_FALSE (footer.tabForPage (1).isLastInGroup);

    footer.tabForPage (3).triggerClick();
    // triggerClick only posts the click, so nothing is selected until messages run.
    quarlow::test::pumpMessagesUntil ([&] { return ! selected.empty(); });
    EXPECT_EQ (selected, std::vector<int> { 3 });
    for (int page = 0; page < 5; ++page)
        EXPECT_EQ (footer.tabForPage (page).getToggleState(), page == 3) << page;

    footer.setActivePage (9); // selects no tab
    for (int page = 0; page < 5; ++page)
        EXPECT_FALSE (footer.tabForPage (page).getToggleState()) << page;
    // Still one entry: setting the page from code does not call onPageSelected.
    EXPECT_EQ (selected.size(), 1u);

    EXPECT_EQ (footer.getHelpButton().getTooltip(), "Help for Sound");
    footer.setHelpPage (2);
    EXPECT_EQ (footer.getHelpButton().getTooltip(), "Help for Pattern");
    // An index without a page falls back to the first help page.
    footer.setHelpPage (7);
    EXPECT_EQ (footer.getHelpButton().getTooltip(), "Help for Sound");
    EXPECT_EQ (footer.getHelpButton().getHelpText(), "Help for Sound");
}

TEST (StatusFooter, SourceChipsShareTheirStrip)
{
    // Widths grown to fill: the gaps then leave the last chip 8 px short of its width.
    const std::array<int, 5> widths { 80, 80, 80, 80, 88 };
    // With gaps of 8 px the last chip starts at 568 + 4 * 88 = 920, and the strip ends at 1000.
    const auto places = StatusFooter::placeChips (widths, 568, 0);
    EXPECT_EQ (places[0], juce::Rectangle<int> (568, 0, 80, 32));
    EXPECT_EQ (places[1].getX(), 656);
    EXPECT_EQ (places[4].getRight(), 568 + 432);
    EXPECT_EQ (places[4].getWidth(), 80);

    // Too wide for the strip: later chips get what is left, then nothing.
    const auto crowded = StatusFooter::placeChips ({ 200, 200, 200, 50, 50 }, 0, 0);
    EXPECT_EQ (crowded[2], juce::Rectangle<int> (416, 0, 16, 32));
    EXPECT_TRUE (crowded[3].isEmpty());

    const auto grown = StatusFooter::chipWidths ({ "LFO 1", "Velocity", "Key", "Wheel", "After" });
    int sum = 0;
    for (const int w : grown)
    {
        EXPECT_GE (w, 48);
        sum += w;
    }
    // With four gaps of 8 px this makes 440 px, 8 more than the strip's 432.
    EXPECT_EQ (sum, 408);

    // Declared before the footer that uses its apvts, so it is destroyed after it.
    QuarlowAudioProcessor processor;
    StatusFooter footer (&processor.apvts);
    footer.setBounds (16, 856, 1336, 32);
    EXPECT_EQ (footer.getLfoChipBounds().getX(), 568);
    EXPECT_EQ (footer.getSourceChip (0).getSourceId(), "lfo1");
    EXPECT_TRUE (footer.getSourceChip (2).getTooltip().contains ("Keytrack"));
    EXPECT_TRUE (footer.getSourceChip (3).getTooltip().contains ("Mod wheel"));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE (footer.getSourceChip (i).getBounds().isEmpty()) << i;
}
} // namespace
