#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/views/PageHeader.h"
#include "ui/views/PageHeaderLayout.h"
#include "UiTestSupport.h"

#include <memory>

namespace
{
using quarlow::ui::primitives::layoutPageHeader;
using quarlow::ui::primitives::PageHeader;

TEST (PageHeader, LayoutOfActionsAndTexts)
{
    auto two = layoutPageHeader (1336, 48, { 104, 104 }, true, true);
    ASSERT_EQ (two.actions.size(), 2u);
    EXPECT_EQ (two.actions[0], juce::Rectangle<int> (1120, 0, 104, 48));
    EXPECT_EQ (two.actions[1], juce::Rectangle<int> (1232, 0, 104, 48));
    EXPECT_EQ (two.caption, juce::Rectangle<int> (952, 0, 160, 48)); // text ends 8 px before the actions
    EXPECT_EQ (two.subtitle, juce::Rectangle<int> (680, 0, 272, 48));
    EXPECT_EQ (two.title, juce::Rectangle<int> (0, 0, 680, 48));

    auto captionOnly = layoutPageHeader (1336, 48, {}, false, true);
    EXPECT_EQ (captionOnly.caption, juce::Rectangle<int> (1176, 0, 160, 48));
    EXPECT_EQ (captionOnly.title, juce::Rectangle<int> (0, 0, 1176, 48));
    EXPECT_TRUE (captionOnly.subtitle.isEmpty());

    // Taller than the actions: they are centred at 48 px.
    auto tall = layoutPageHeader (400, 80, { 100 }, false, false);
    EXPECT_EQ (tall.actions[0], juce::Rectangle<int> (300, 16, 100, 48));

    // Too narrow: the actions share what the area has, left first, and nothing goes negative.
    auto narrow = layoutPageHeader (120, 48, { 104, 104 }, true, true);
    EXPECT_EQ (narrow.actions[0], juce::Rectangle<int> (4, 0, 104, 48));
    EXPECT_EQ (narrow.actions[1], juce::Rectangle<int> (116, 0, 4, 48));
    EXPECT_EQ (narrow.title.getWidth(), 0);
    EXPECT_EQ (narrow.caption.getWidth(), 0);

    auto empty = layoutPageHeader (0, 0, { 50 }, true, true);
    EXPECT_EQ (empty.actions[0].getWidth(), 0);
}

TEST (PageHeader, ACaptionWiderThanItsColumnTakesTheWidthItsTextNeeds)
{
    struct Case { int w; int textWidth; int captionX; int captionWidth; int subtitleWidth; };
    const Case cases[] = {
        { 1336, 0, 952, 160, 272 },   // width unknown: the usual column
        { 1336, 100, 952, 160, 272 }, // narrower text keeps the column
        { 1336, 144, 952, 160, 272 }, // with its 16 px lead it just fits
        { 1336, 230, 866, 246, 272 }, // wider text widens it, 16 px kept before it; the subtitle moves left
        { 500, 900, 0, 276, 0 },      // never past the text area (500 - 216 actions - 8)
    };
    for (const auto& c : cases)
    {
        const auto rects = layoutPageHeader (c.w, 48, { 104, 104 }, true, true, c.textWidth);
        EXPECT_EQ (rects.caption, juce::Rectangle<int> (c.captionX, 0, c.captionWidth, 48)) << c.w << " " << c.textWidth;
        EXPECT_EQ (rects.subtitle.getWidth(), c.subtitleWidth) << c.w << " " << c.textWidth;
        EXPECT_EQ (rects.subtitle.getRight(), rects.caption.getX()) << c.w << " " << c.textWidth;
    }
}

TEST (PageHeader, PaintsALongCaptionWhole)
{
    // The Matrix page's longest caption, beside its subtitle and two actions: drawn exactly as the
    // whole text right-aligned at the caption's edge, not cut with an ellipsis.
    const juce::String longCaption ("3 ACTIVE ROUTES, 1 PARTIAL ROUTE");
    ASSERT_GT (quarlow::ui::type::font (14).getStringWidthFloat (longCaption), 160.0f);

    juce::Component random, clear;
    PageHeader header;
    header.setSize (1336, 48);
    header.setActions ({ { &random, 104 }, { &clear, 104 } });
    header.setCaption (longCaption);
    const auto painted = quarlow::test::paintComponent (header).getClippedImage ({ 0, 0, 1112, 46 });

    const auto whole = quarlow::test::paintImage (1336, 48, [&] (juce::Graphics& g) {
        quarlow::ui::type::drawText (g, 14, longCaption, { 0, 0, 1112, 48 }, quarlow::ui::token (quarlow::ui::Token::textTertiary),
                                     juce::Justification::centredRight);
    });
    EXPECT_TRUE (quarlow::test::imagesEqual (painted, whole.getClippedImage ({ 0, 0, 1112, 46 })));
}

TEST (PageHeader, PlacesLiveActionsAndSkipsGoneOnes)
{
    PageHeader header;
    auto random = std::make_unique<juce::TextButton> ("RANDOM");
    juce::TextButton clear ("CLEAR");
    header.setActions ({ { random.get(), 104 }, { &clear, 104 } });
    header.setSize (1336, 48);
    EXPECT_EQ (random->getParentComponent(), &header);
    EXPECT_TRUE (random->isVisible());
    EXPECT_EQ (random->getBounds(), juce::Rectangle<int> (1120, 0, 104, 48));
    EXPECT_EQ (clear.getBounds(), juce::Rectangle<int> (1232, 0, 104, 48));

    random.reset(); // its page let it go: the header must not touch it again
    header.setSize (1336, 48);
    header.resized();
    EXPECT_EQ (clear.getBounds(), juce::Rectangle<int> (1232, 0, 104, 48));
    header.setTitle ("Matrix");
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintComponent (header)));

    // Replacing the actions lets the old ones go.
    juce::TextButton edit ("EDIT TARGETS");
    header.setActions ({ { &edit, 120 }, { nullptr, 50 } });
    EXPECT_EQ (clear.getParentComponent(), nullptr);
    EXPECT_EQ (edit.getBounds(), juce::Rectangle<int> (1216, 0, 120, 48));
}

TEST (PageHeader, PaintsTitleLeftCaptionRightAndTheHairline)
{
    PageHeader header;
    header.setSize (600, 48);
    header.setTitle ("Effects");
    header.setCaption ("SERIAL FX");
    const auto image = quarlow::test::paintComponent (header);
    EXPECT_FALSE (quarlow::test::isBlank (image.getClippedImage ({ 0, 0, 200, 46 })));
    EXPECT_FALSE (quarlow::test::isBlank (image.getClippedImage ({ 440, 0, 160, 46 })));
    EXPECT_TRUE (quarlow::test::isBlank (image.getClippedImage ({ 220, 0, 200, 46 })));
    EXPECT_GT (image.getPixelAt (300, 47).getAlpha(), 0);

    PageHeader none;
    EXPECT_TRUE (quarlow::test::isBlank (quarlow::test::paintImage (10, 10, [&] (juce::Graphics& g) { none.paint (g); })));
}
} // namespace
