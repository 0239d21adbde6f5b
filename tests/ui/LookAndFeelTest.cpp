/*
 * Checks the look and feel in two ways: by asking its methods for fonts, bounds and colours, and
 * by painting into images where a rule shows only in the pixels. Each test that needs a look and
 * feel makes its own and mostly hands components to it directly; only the label test installs it,
 * and so has to remove it again. Surface variants and combo box kinds are chosen through component
 * properties, and most colours are compared with the theme tokens, not with fixed values.
 */
#include "ui/LookAndFeel.h"
#include "ui/SurfaceVariant.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "UiTestSupport.h"

namespace
{
using quarlow::test::imagesEqual;
using quarlow::test::paintImage;
using quarlow::ui::SurfaceVariant;

TEST (LookAndFeel, SurfaceVariantNamesMatchExactly)
{
    struct Row
    {
        const char* name;
        SurfaceVariant expected;
    };
    // Toggle is the fallback passed in below and no known name here leads to it, so getting it
    // always means that the name wasn't recognised. "Choice" fails on its capital alone.
    const Row rows[] = {
        { "choice", SurfaceVariant::choice },       { "choiceField", SurfaceVariant::choice },   { "Choice", SurfaceVariant::toggle },
        { "valueField", SurfaceVariant::valueInput }, { "iconButton", SurfaceVariant::icon },    { "plotPanel", SurfaceVariant::plot },
        { "statusChip", SurfaceVariant::statusChip }, { "wobble", SurfaceVariant::toggle },      { "", SurfaceVariant::toggle },
    };
    for (const auto& row : rows)
    {
        juce::Component component;
        // The empty name stands for a component that has no such property at all.
        if (*row.name != 0)
            component.getProperties().set (quarlow::ui::surfaceVariantProperty, row.name);
        EXPECT_EQ (quarlow::ui::surfaceVariantOf (component, SurfaceVariant::toggle), row.expected) << row.name;
    }
}

TEST (LookAndFeel, TextButtonFontShrinksForLowButtons)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    juce::TextButton button ("Go");
    // The four heights fit the button's height less 8, held between 8 and 12: 30 is capped at 12,
    // 16 gives exactly 8, 10 is raised to 8, and 19 gives 11.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 30).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 16).getHeight(), 8.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 10).getHeight(), 8.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 19).getHeight(), 11.0f);
}

TEST (LookAndFeel, LabelsShowTheirTextInUpperCaseAndKeepIt)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    juce::Label mixed ("m", "Filter cutoff"), upper ("u", "FILTER CUTOFF");
    // Both labels need the same font and size, or their images would differ for reasons other than
    // the text.
    for (auto* label : { &mixed, &upper })
    {
        label->setLookAndFeel (&lookAndFeel);
        label->setFont (quarlow::ui::type::font (13));
        label->setSize (160, 24);
    }
    // Equal pixels show that the capitals are made while painting. The next check shows that the
    // stored text keeps its case.
    EXPECT_TRUE (imagesEqual (quarlow::test::paintComponent (mixed), quarlow::test::paintComponent (upper)));
    EXPECT_EQ (mixed.getText(), "Filter cutoff");

    // JUCE expects that no component still uses a look and feel when it is destroyed.
    mixed.setLookAndFeel (nullptr);
    upper.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ComboBoxTextPlacementByKind)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    struct Row
    {
        const char* property;
        juce::Rectangle<int> bounds;
        float fontHeight;
        int arrowZone;
    };
    // Both spellings of the compact property must give the same layout. The narrower the arrow
    // zone, the wider the text: 166, 176 and 180 px. The height is the box's 28 less 1 px above
    // and below.
    const Row rows[] = {
        { nullptr, { 8, 1, 166, 26 }, 13.0f, 30 },
        { "tessik.compactChoice", { 5, 1, 176, 26 }, 13.0f, 20 },
        { "quarlow.compactChoice", { 5, 1, 176, 26 }, 13.0f, 20 },
        { "tessik.headerChoice", { 4, 1, 180, 26 }, 11.0f, 18 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.property == nullptr ? "plain" : row.property);
        juce::ComboBox box;
        box.setSize (200, 28);
        // Set on the box so that the check below can show it being carried over to the label.
        box.setJustificationType (juce::Justification::centredLeft);
        if (row.property != nullptr)
            box.getProperties().set (row.property, true);

        juce::Label label;
        lookAndFeel.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), row.bounds);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), row.fontHeight);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_EQ (quarlow::ui::LookAndFeel::comboGeometry (box).arrowZoneWidth, row.arrowZone);

        // The arrow zone starts at width - zone + 1: the row above the divider changes colour there.
        const auto image = paintImage (200, 28, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 200, 28, false, 0, 0, 0, 0, box); });
        // For the plain box this is 200 - 30 + 1 = 171. Columns 165 and 169 must match, 170 and
        // 172 must differ, and 172 and 174 must match again, which places the edge to within a
        // pixel. All are read from one row, so shading from top to bottom can't upset them.
        const int zoneStart = 200 - row.arrowZone + 1;
        EXPECT_EQ (image.getPixelAt (zoneStart - 2, 3), image.getPixelAt (zoneStart - 6, 3));
        EXPECT_NE (image.getPixelAt (zoneStart - 1, 3), image.getPixelAt (zoneStart + 1, 3));
        EXPECT_EQ (image.getPixelAt (zoneStart + 1, 3), image.getPixelAt (zoneStart + 3, 3));
    }
}

TEST (LookAndFeel, ComboBoxChevronUsesTheDisabledTextColourWhenDisabled)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setSize (120, 28);
    const auto mark = quarlow::ui::token (quarlow::ui::Token::controlDropdownMark);
    const auto enabled = paintImage (120, 28, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 28, false, 0, 0, 0, 0, box); });
    // Shows that the mark's colour can be found when the box is enabled. Without this, its absence
    // from the disabled image would prove nothing.
    EXPECT_TRUE (quarlow::test::containsColour (enabled, mark, 16));

    box.setEnabled (false);
    const auto disabled = paintImage (120, 28, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 28, false, 0, 0, 0, 0, box); });
    EXPECT_FALSE (quarlow::test::containsColour (disabled, mark, 16));
}

TEST (LookAndFeel, RegistersTokenColoursAndTypeScaleFonts)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    using quarlow::ui::Token;
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), quarlow::ui::token (Token::textPrimary));
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    // The expected colour is derived from the token, so it follows a change of theme; the same
    // goes for the text highlight below.
    EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId),
               quarlow::ui::token (Token::bgSurface2).brighter (0.1f));
    EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::highlightColourId), quarlow::ui::token (Token::textPrimary).withAlpha (0.18f));
    // Pins one token to a fixed ARGB value, translucent with an alpha of B8, because comparing
    // tokens with tokens would miss a change in the theme itself.
    EXPECT_EQ (quarlow::ui::token (Token::controlValueBg), juce::Colour (0xB80D2A2F));
    // The names are C strings, so their characters have to be compared, not their addresses.
    EXPECT_STREQ (quarlow::ui::tokenName (Token::bgSurface2), "bg.surface2");

    EXPECT_FLOAT_EQ (lookAndFeel.getAlertWindowTitleFont().getHeight(), 18.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 14.0f);
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 13.0f);
}
} // namespace
