/*
 * Checks how the effects page arranges its cards: the layout function that divides a rack's width,
 * the rack section that applies it to components, and the page that fills a voice rack and a
 * master rack. The layout is tested on plain rectangles first, and the later tests expect the same
 * numbers from real components. Further tests cover cards deleted while a rack still lists them
 * and the dimming of a switched-off effect. The last test writes pictures of the page, and is
 * skipped unless an environment variable names a folder.
 */
#include "processor/QuarlowAudioProcessor.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/views/FxPage.h"
#include "ui/views/FxRackLayout.h"
#include "ui/views/FxRackSection.h"
#include "ui/widgets/EffectCard.h"
#include "UiTestSupport.h"

#include <memory>

namespace
{
using namespace quarlow::ui::widgets;

TEST (EffectsPage, RackSharesItsWidthAmongItsCards)
{
    struct Row
    {
        int cards;
        std::vector<int> xs, widths;
    };
    // There is a margin of 16 at both ends and a gap of 16 between cards. For three cards in 1336
    // that leaves 1336 - 32 - 32 = 1272, so 424 each, and the second starts at 16 + 424 + 16 =
    // 456. Four cards get (1304 - 48) / 4 = 314. No cards gives an empty list.
    const Row rows[] = {
        { 1, { 16 }, { 1304 } },
        { 3, { 16, 456, 896 }, { 424, 424, 424 } },
        { 4, { 16, 346, 676, 1006 }, { 314, 314, 314, 314 } },
        { 0, {}, {} },
    };
    for (const auto& row : rows)
    {
        const auto rects = layoutFxRack ({ 0, 0, 1336, 304 }, row.cards);
        std::vector<int> xs, widths;
        for (auto& r : rects.cards)
        {
            xs.push_back (r.getX());
            widths.push_back (r.getWidth());
            // Cards fill the rack from 36 down to its bottom edge: 304 - 36 = 268.
            EXPECT_EQ (r.getY(), 36);
            EXPECT_EQ (r.getHeight(), 268);
        }
        EXPECT_EQ (xs, row.xs) << row.cards;
        EXPECT_EQ (widths, row.widths) << row.cards;
        EXPECT_EQ (rects.label, juce::Rectangle<int> (16, 4, 1304, 24));
    }
    // Widths that do not divide: the last card takes what is left.
    const auto odd = layoutFxRack ({ 0, 0, 100, 50 }, 3);
    // The last card must end at the right margin: 100 - 16 = 84.
    EXPECT_EQ (odd.cards[2].getRight(), 84);
    // A width of 20 is less than the two margins together, so the space for cards would come out
    // negative if it were not limited to zero.
    const auto tiny = layoutFxRack ({ 0, 0, 20, 6 }, 3);
    for (auto& r : tiny.cards)
        EXPECT_GE (r.getWidth(), 0);
}

TEST (EffectsPage, RackWithoutCardsShowsItsLabelOnly)
{
    FxRackSection rack ("VOICE");
    rack.setCards ({});
    rack.setSize (400, 304);
    EXPECT_EQ (rack.getTitleLabel().getBounds(), juce::Rectangle<int> (16, 4, 368, 24));
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintComponent (rack)));
    EXPECT_EQ (rack.getTitleLabel().getProperties()["quarlow.theme.label"].toString(),
               quarlow::ui::tokenName (quarlow::ui::Token::textSecondary));
    // Both flags start as true, so a false can only come from the label. A click on the title must
    // pass through it.
    bool clicks = true, childClicks = true;
    rack.getTitleLabel().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST (EffectsPage, RackForgetsCardsThatAreGone)
{
    FxRackSection rack ("MASTER");
    auto first = std::make_unique<juce::Component>();
    juce::Component second;
    // The null entry must take no place: two cards in 664 get (664 - 32 - 16) / 2 = 308 each,
    // which puts the second at 16 + 308 + 16.
    rack.setCards ({ first.get(), nullptr, &second });
    rack.setSize (664, 304);
    EXPECT_EQ (second.getX(), 16 + 308 + 16);
    // The card is deleted without telling the rack. The next layout must notice this and not touch
    // the old pointer, and the remaining card then takes the whole width, 664 - 32 = 632.
    first.reset();
    rack.resized();
    EXPECT_EQ (second.getBounds().getX(), 16);
    EXPECT_EQ (second.getWidth(), 632);
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintComponent (rack)));
}

TEST (EffectsPage, PageHoldsHeaderAndBothRacks)
{
    QuarlowAudioProcessor processor;
    FxPage page (processor);
    page.setSize (1336, 776);

    EXPECT_EQ (page.getTitle(), "Effects page");
    EXPECT_EQ (page.getHeader().getTitle(), "Effects");
    EXPECT_EQ (page.getHeader().getSubtitle(), "Voice rack into master rack");
    EXPECT_EQ (page.getHeader().getCaption(), "SERIAL FX");
    // The header keeps its texts but takes no height, which is why the voice rack starts at the
    // top of the page.
    EXPECT_EQ (page.getHeader().getHeight(), 0);
    EXPECT_EQ (page.getVoiceRack().getBounds(), juce::Rectangle<int> (0, 0, 1336, 304));
    // The first rack's height of 304 and a gap of 16 put the second at 320.
    EXPECT_EQ (page.getMasterRack().getBounds(), juce::Rectangle<int> (0, 320, 1336, 304));
    EXPECT_EQ (page.getProperties()["quarlowHierarchyTier"].toString(), "secondary");
    EXPECT_EQ (page.getPadding(), 0);

    const juce::StringArray order { "MULTIBAND DRIVE", "MOD FX", "POST EQ", "DELAY", "REVERB", "BIT CRUSH", "LIMITER" };
    juce::StringArray titles;
    for (auto* card : page.getCards())
    {
        titles.add (static_cast<juce::Component*> (card)->getTitle());
        EXPECT_EQ (card->getProperties()["quarlowHierarchyTier"].toString(), "secondary");
        EXPECT_FLOAT_EQ (card->getCornerRadius(), 4.0f);
        EXPECT_FLOAT_EQ (card->getBorderWidth(), 1.0f);
        EXPECT_EQ (card->getFillColour(), quarlow::ui::token (quarlow::ui::Token::bgSurface));
    }
    EXPECT_EQ (titles, order);
    const auto cards = page.getCards();
    // The first three cards belong to the voice rack and the other four to the master rack. A
    // card's bounds are relative to its rack, so both racks start their cards at 16, 36.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (cards[(size_t) i]->getParentComponent(), &page.getVoiceRack());
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ (cards[(size_t) i]->getParentComponent(), &page.getMasterRack());
    EXPECT_EQ (cards[0]->getBounds(), juce::Rectangle<int> (16, 36, 424, 268));
    EXPECT_EQ (cards[6]->getBounds(), juce::Rectangle<int> (1006, 36, 314, 268));

    // Every knob of every card is on screen at its full size.
    for (auto* card : cards)
        for (auto* knob : card->getKnobs())
        {
            EXPECT_EQ (knob->getWidth(), 44) << knob->getLabel();
            EXPECT_TRUE (card->getLocalBounds().contains (knob->getBounds())) << knob->getLabel();
        }
}

TEST (EffectsPage, DelayOffDimsItsKnobs)
{
    QuarlowAudioProcessor processor;
    FxPage page (processor);
    // Index 3 is the delay, by the card order that the page test above fixes.
    auto* delay = page.getCards()[3];
    auto* enable = processor.apvts.getParameter ("delayEnable");
    enable->setValueNotifyingHost (1.0f);
    // Waits until the card has seen the effect on. Otherwise the second wait could be met by a
    // card that was disabled from the start.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return delay->isPanelEnabled(); }));
    enable->setValueNotifyingHost (0.0f);
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! delay->isPanelEnabled(); }));
    for (auto* knob : delay->getKnobs())
        EXPECT_NEAR (knob->getAlpha(), 0.7f, 0.005f); // alpha is kept in 8 bits
}
} // namespace

namespace
{
// For looking at the page: QUARLOW_SNAPSHOT_DIR=folder writes the page and each card as PNG.
TEST (EffectsPage, WritesSnapshotsWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QUARLOW_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";
    QuarlowAudioProcessor processor;
    // One effect off and one on, so that the pictures show both the dimmed and the normal look.
    processor.apvts.getParameter ("delayEnable")->setValueNotifyingHost (0.0f);
    processor.apvts.getParameter ("modFxEnable")->setValueNotifyingHost (1.0f);
    // Lets the two changes settle before the page is built and drawn.
    quarlow::test::catchUp();
    FxPage page (processor);
    page.setSize (1336, 776);
    juce::File dir (folder);
    dir.createDirectory();
    auto write = [&] (juce::Component& c, const juce::String& name)
    {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        auto file = dir.getChildFile (name + ".png");
        // A juce::FileOutputStream opened on an existing file writes at its end, so an old picture
        // has to go first or the new one would be appended to it.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    };
    write (page, "EffectsPage");
    // Spaces become underscores in the file names, so the card "MOD FX" is written to MOD_FX.png.
    for (auto* card : page.getCards())
        write (*card, static_cast<juce::Component*> (card)->getTitle().replaceCharacter (' ', '_'));
}
} // namespace
