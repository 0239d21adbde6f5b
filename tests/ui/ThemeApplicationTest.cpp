/*
 * Checks how theme colours travel between the colour tokens, the widget library's active theme and
 * live components. Tokens are published onto widget roles, a widget theme is turned back into
 * tokens, names and colours are looked up both ways, and a component tree is recoloured after a
 * switch. Tokens and active theme are reached through free functions and outlive a single call, so
 * each test applies a built-in theme before it reads them. Where publishing is called, it follows
 * the token change and precedes whatever reads the widget theme.
 */
#include "tessik/widgets/SectionFrame.h"
#include "ThemeTokenFixture.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/ThemePublishing.h"
#include "ui/themes/ThemeRefresh.h"
#include "ui/themes/TokenLookup.h"

namespace
{
using namespace quarlow::ui;
using tessik::theme::ColourRole;

class ThemeApplicationTest : public quarlow::test::ThemeTokenFixture
{
};
} // namespace

TEST_F (ThemeApplicationTest, PublishingMapsTokensOntoWidgetRoles)
{
    applyBuiltInTheme ("candyShell", true);
    publishTokensToTheme();
    const auto& active = tessik::theme::activeTheme();
    const auto defaults = tessik::theme::makeDefaultTheme();

    // Roles are given by number and cast to ColourRole, so the table also pins the order of that
    // enum: a role inserted in the middle shifts the numbers after it and fails here. The rows
    // cover 0 to 21 without a gap, with 4 and 17 at the end. One token may feed two roles, as
    // bgGround does for 0 and 12.
    struct Row
    {
        int role;
        Token from;
    };
    const Row rows[] = { { 0, Token::bgGround },        { 1, Token::bgSurface },      { 2, Token::bgPanel },
                         { 3, Token::bgSurface2 },      { 5, Token::borderHair },     { 6, Token::borderFocus },
                         { 7, Token::textPrimary },     { 8, Token::textTertiary },   { 9, Token::textDisabled },
                         { 10, Token::accentPrimary },  { 11, Token::accentDisplay }, { 12, Token::bgGround },
                         { 13, Token::accentBrand },    { 14, Token::accentModRing }, { 15, Token::accentSelection },
                         { 16, Token::accentModRing },  { 18, Token::accentEmber },   { 19, Token::accentLive },
                         { 20, Token::semanticWarn },   { 21, Token::semanticError },  { 4, Token::bgSurface3 },
                         { 17, Token::indicatorModulation } };
    for (const auto& row : rows)
        EXPECT_EQ (active.colour (static_cast<ColourRole> (row.role)), token (row.from)) << row.role;
    // Publishing replaces colours but leaves the shape of a surface alone, so the card's radius is
    // still the default one.
    EXPECT_EQ (active.surface (tessik::theme::SurfaceRole::card).radius, defaults.surface (tessik::theme::SurfaceRole::card).radius);
}

TEST_F (ThemeApplicationTest, WidgetThemeGivesTokensAndControlTokensDerivedFromIt)
{
    // Four roles get colours of their own, so a token that takes its value from one of them can be
    // told apart from one left at a default.
    auto theme = tessik::theme::makeDefaultTheme();
    theme.colours[ColourRole::surfaceOverlay] = juce::Colour (0xff202830);
    theme.colours[ColourRole::accentPrimary] = juce::Colour (0xff10e0a0);
    theme.colours[ColourRole::accentSecondary] = juce::Colour (0xff8040ff);
    theme.colours[ColourRole::textMuted] = juce::Colour (0xffa0a8b0);

    // Whatever theme came before, the same file gives the same colours (a restart starts elsewhere).
    for (const char* previous : { "dark", "vorneBox" })
    {
        SCOPED_TRACE (previous);
        applyBuiltInTheme (previous, true);
        // Read between the two theme changes: a widget theme does not set bg.surface3, which
        // therefore stays at the previous theme's colour and is checked against this copy below.
        const auto keptSurface3 = token (Token::bgSurface3);
        applyWidgetTheme (theme);

        EXPECT_EQ (token (Token::bgSurface2), juce::Colour (0xff202830));
        EXPECT_EQ (token (Token::textSecondary), juce::Colour (0xffa0a8b0));
        // The one muted text role feeds both the secondary and the tertiary token.
        EXPECT_EQ (token (Token::textTertiary), juce::Colour (0xffa0a8b0));
        EXPECT_EQ (token (Token::accentPrimaryText), token (Token::textPrimary));
        // Not overridden above, so the expected colour is the default theme's focus border.
        EXPECT_EQ (token (Token::accentHero), theme.colour (ColourRole::borderFocus));
        EXPECT_EQ (token (Token::sourceModWheel), juce::Colour (0xff8040ff));
        EXPECT_EQ (token (Token::sourceDcwB), juce::Colour (0xff8040ff));
        EXPECT_EQ (token (Token::sourceAftertouch), token (Token::accentLive));
        EXPECT_EQ (token (Token::controlFill), juce::Colour (0xff202830));
        // 255 - (255 - channel) / 1.18 per channel.
        EXPECT_EQ (token (Token::controlFillActive), juce::Colour (0xff202830).brighter (0.18f));
        // Red is 0x20 = 32, so 255 - 223 / 1.18 = 66.02, stored as 66. The literal keeps the check
        // independent of what brighter() computes.
        EXPECT_EQ (token (Token::controlFillActive).getRed(), 66);
        // The hover border lies 36% of the way from the hairline to the display accent.
        EXPECT_EQ (token (Token::controlBorderHover),
                   token (Token::borderHair).interpolatedWith (token (Token::accentDisplay), 0.36f));
        EXPECT_EQ (token (Token::bgSurface3), keptSurface3);
        EXPECT_EQ (token (Token::controlToggleMark), juce::Colour (0xff10e0a0));
        // The value background is the control fill at alpha 0xB8, which is 184 of 255 or about
        // 72%.
        EXPECT_EQ (token (Token::controlValueBg), juce::Colour (0xff202830).withAlpha ((juce::uint8) 0xB8));
        // applyWidgetTheme also makes the theme the active one; no separate publishing call is
        // needed here.
        EXPECT_EQ (tessik::theme::activeTheme().colour (ColourRole::accentPrimary), juce::Colour (0xff10e0a0));
    }
}

TEST_F (ThemeApplicationTest, TokenNamesAndColoursByName)
{
    applyBuiltInTheme ("dark", true);
    // accent.brand shares accent.primary's colour: the first name wins.
    EXPECT_EQ (widgets::themeTokenName (token (Token::accentBrand)), "accent.primary");
    EXPECT_EQ (widgets::themeTokenName (token (Token::accentLive)), "accent.live");
    EXPECT_EQ (widgets::themeTokenName (token (Token::controlValueBg)), "control.valueBg");
    EXPECT_EQ (widgets::themeTokenName (juce::Colours::transparentBlack), "transparent");
    // A token without a name in this lookup gives an empty text, not the name of a near colour.
    EXPECT_EQ (widgets::themeTokenName (token (Token::sourceMacro1)), "");
    // Alpha is part of the match: the same red, green and blue at half opacity have no name.
    EXPECT_EQ (widgets::themeTokenName (token (Token::accentLive).withAlpha (0.5f)), "");

    // A colour unlike the ones expected, so a returned fallback can't be mistaken for a found
    // token.
    const juce::Colour fallback (0xff123456);
    EXPECT_EQ (tokenColour ("accent.live", fallback), token (Token::accentLive));
    EXPECT_EQ (tokenColour ("control.buttonMark", fallback), token (Token::controlButtonMark));
    EXPECT_EQ (tokenColour ("transparent", fallback), juce::Colours::transparentBlack);
    // The lookup is case sensitive and knows fewer names than a theme file: bg.surface3 and
    // indicator.modulation are valid there, yet give the fallback here.
    for (const char* notNamed : { "bg.surface3", "indicator.modulation", "source.lfo", "Accent.Live", "", "nonsense" })
        EXPECT_EQ (tokenColour (notNamed, fallback), fallback) << notNamed;
}

TEST_F (ThemeApplicationTest, WalkRecoloursLabelsTextEditorsAndFramesThroughTheTree)
{
    applyBuiltInTheme ("dark", true);
    // The parents are declared before the children, so the children are destroyed first and take
    // themselves out of a parent that still exists.
    juce::Component root, group;
    juce::Label heading ({}, "LFO"), detail ({}, "Cutoff"), blank, tagged ({}, "x"), unknown ({}, "y");
    tagged.getProperties().set (properties::themeLabel, "accent.live");
    // A tag that names no token must leave the label's own colour in place, hence the odd colour
    // set next.
    unknown.getProperties().set (properties::themeLabel, "no.such");
    unknown.setColour (juce::Label::textColourId, juce::Colour (0xff010203));

    juce::TextEditor editor, plainEditor;
    // Each property holds a token name, not a colour, so the walk can look the colour up again
    // after a theme change.
    editor.getProperties().set (properties::editorBackground, "bg.surface2");
    editor.getProperties().set (properties::editorOutline, "border.hair");
    editor.getProperties().set (properties::editorFocus, "border.focus");
    editor.getProperties().set (properties::editorText, "text.primary");
    plainEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a0b0c));

    tessik::widgets::SectionFrame plainFrame, primaryFrame, oddFrame;
    setHierarchyTier (primaryFrame, HierarchyTier::primary);
    // Written straight into the property, past setHierarchyTier, to get a tier name that the walk
    // doesn't know.
    oddFrame.getProperties().set (properties::hierarchyTier, "weird");

    // The components sit two levels below root, so they are reached only if the walk descends
    // through group.
    root.addAndMakeVisible (group);
    // The list type is spelled out because the pointers have different types, from which no common
    // element type is deduced.
    for (auto* c : std::initializer_list<juce::Component*> { &heading, &detail, &blank, &tagged, &unknown, &editor, &plainEditor,
                                                             &plainFrame, &primaryFrame, &oddFrame })
        group.addAndMakeVisible (c);

    // Tokens change first, then the widget theme, then the tree. The walk draws on both: labels
    // end up with token colours, the plain frame with roles of the active theme.
    applyBuiltInTheme ("candyShell", false);
    publishTokensToTheme();
    refreshThemedTree (root);

    const auto text = [] (const juce::Label& l) { return l.findColour (juce::Label::textColourId); };
    // Untagged labels are coloured by their text: "LFO" and an empty label get the secondary
    // colour, "Cutoff" the tertiary one.
    EXPECT_EQ (text (heading), token (Token::textSecondary));
    EXPECT_EQ (text (detail), token (Token::textTertiary));
    EXPECT_EQ (text (blank), token (Token::textSecondary));
    EXPECT_EQ (text (tagged), token (Token::accentLive));
    EXPECT_EQ (text (unknown), juce::Colour (0xff010203));

    EXPECT_EQ (editor.findColour (juce::TextEditor::backgroundColourId), token (Token::bgSurface2));
    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), token (Token::borderHair));
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), token (Token::borderFocus));
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), token (Token::textPrimary));
    // No tag of their own exists for these two: highlighted text ends on the text colour, the
    // caret on the focus colour.
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightedTextColourId), token (Token::textPrimary));
    EXPECT_EQ (editor.findColour (juce::CaretComponent::caretColourId), token (Token::borderFocus));
    // Without tags an editor keeps the colours its owner gave it.
    EXPECT_EQ (plainEditor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff0a0b0c));

    const auto& active = tessik::theme::activeTheme();
    EXPECT_EQ (plainFrame.getFillColour(), active.colour (ColourRole::surfaceRaised));
    EXPECT_EQ (plainFrame.getBorderColour(), active.colour (ColourRole::borderSubtle));
    EXPECT_EQ (primaryFrame.getFillColour(), token (Token::bgSurface2));
    EXPECT_EQ (primaryFrame.getBorderColour(), token (Token::accentDisplay).withAlpha (0.34f));
    EXPECT_EQ (oddFrame.getFillColour(), token (Token::bgSurface));
    // The unknown tier is treated as secondary and the property is rewritten to say so.
    EXPECT_EQ (oddFrame.getProperties()[properties::hierarchyTier].toString(), "secondary");
    EXPECT_FLOAT_EQ (oddFrame.getBorderWidth(), 1.0f);
}
