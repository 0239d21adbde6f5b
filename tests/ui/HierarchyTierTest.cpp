/*
 * Checks that a tier number selects one fixed set of colours and factors, and that applying the
 * tier to a frame gives it the same fill and border and stores the tier's name as a property. The
 * two directions meet in that name: the number is written as text and read back as a number.
 * Numbers outside 0 to 2 and names that are not recognised both end at tier 1. Expected colours
 * are taken from the current tokens, so the tables hold under whichever theme is active.
 */
#include "ThemeTokenFixture.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "tessik/widgets/SectionFrame.h"

using quarlow::ui::Token;
using quarlow::ui::token;

class HierarchyTierTest : public quarlow::test::ThemeTokenFixture
{
};

TEST_F (HierarchyTierTest, StylesAndStoredNamesByTier)
{
    struct Row
    {
        int tier;
        const char* name;
        juce::Colour fill, border;
        float factors[3];
    };
    // The rows for 7 and -1 repeat the row for 1 in full, so a fallback that changed the name but
    // not the colours would be noticed.
    const Row rows[] = {
        { 0, "primary", token (Token::bgSurface2), token (Token::accentDisplay).withAlpha (0.34f), { 1.0f, 1.0f, 0.85f } },
        { 1, "secondary", token (Token::bgSurface), token (Token::borderHair).withAlpha (0.54f), { 0.88f, 0.92f, 0.82f } },
        { 2, "utility", token (Token::bgSurface).withAlpha (0.52f), token (Token::borderHair).withAlpha (0.4f), { 0.66f, 0.68f, 0.85f } },
        { 7, "secondary", token (Token::bgSurface), token (Token::borderHair).withAlpha (0.54f), { 0.88f, 0.92f, 0.82f } },
        { -1, "secondary", token (Token::bgSurface), token (Token::borderHair).withAlpha (0.54f), { 0.88f, 0.92f, 0.82f } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tier);
        const quarlow::ui::TierStyle style (row.tier);
        EXPECT_EQ (style.fill, row.fill);
        EXPECT_EQ (style.border, row.border);
        EXPECT_FLOAT_EQ (style.borderWidth, 1.0f);
        EXPECT_FLOAT_EQ (style.firstFactor, row.factors[0]);
        EXPECT_FLOAT_EQ (style.secondFactor, row.factors[1]);
        EXPECT_FLOAT_EQ (style.thirdFactor, row.factors[2]);

        tessik::widgets::SectionFrame frame;
        quarlow::ui::setHierarchyTier (frame, row.tier);
        EXPECT_EQ (frame.getProperties()[quarlow::ui::properties::hierarchyTier].toString(), row.name);
        EXPECT_EQ (frame.getFillColour(), row.fill);
        EXPECT_EQ (frame.getBorderColour(), row.border);
        EXPECT_FLOAT_EQ (frame.getBorderWidth(), 1.0f);
    }
    // The alphas are bytes: 0.34 of 255 rounds to 87.
    EXPECT_EQ (quarlow::ui::TierStyle (0).border.getAlpha(), 87);
}

TEST_F (HierarchyTierTest, StyleReadsTheTokensWhenMade)
{
    // The token has to change before the style is constructed, because a style takes its colours
    // at that moment.
    quarlow::ui::setToken (Token::bgSurface2, juce::Colour (0xff102030));
    EXPECT_EQ (quarlow::ui::TierStyle (quarlow::ui::HierarchyTier::primary).fill, juce::Colour (0xff102030));

    struct NameRow
    {
        const char* name;
        int tier;
    };
    // The match is exact: "Primary" with a capital and the empty string both give 1.
    for (const auto& row : { NameRow { "primary", 0 }, NameRow { "utility", 2 }, NameRow { "secondary", 1 },
                             NameRow { "Primary", 1 }, NameRow { "", 1 } })
        EXPECT_EQ (quarlow::ui::hierarchyTierFromName (row.name), row.tier) << row.name;
}
