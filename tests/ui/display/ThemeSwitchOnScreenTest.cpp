// Themes picked the way a user picks them, with a second editor open beside the first: each pick
// reaches both editors at once, every time, and every source colour and the footer's readout are
// the theme's.
#include "EditorOnDesktop.h"
#include "tessik/widgets/InlineChipReadout.h"
#include "tessik/widgets/Knob.h"
#include "ui/ComponentSearch.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/matrix/SourceChips.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/views/MatrixSlotInspector.h"
#include "ui/widgets/RoutingRow.h"
#include "ui/widgets/StatusFooter.h"

namespace
{
using quarlow::ui::Token;
using quarlow::ui::token;

class ThemeSwitchOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    // Clicks the theme box, then the item in the menu that opens (a window of its own on the
    // desktop), as a hand does.
    bool pickTheme (const char* displayName)
    {
        user.click (editor->getSettingsPanel().getBody().themeBox);
        return user.chooseMenuItem (displayName);
    }

    // Every source colour that an editor shows, with where it was found.
    static void expectSourceColoursOfTheTheme (quarlow::ui::Editor& e, const juce::String& look)
    {
        for (auto* chip : quarlow::test::findAll<tessik::widgets::SourceChip> (e))
            EXPECT_EQ (chip->getColour(), quarlow::ui::matrix::sourceChipColour (chip->getSourceId()))
                << look << ": chip " << chip->getSourceId();
        for (auto* chip : quarlow::test::findAll<tessik::widgets::SourceChip> (e.getFooter()))
            if (const auto* row = quarlow::ui::matrix::findModSource (chip->getSourceId()))
            {
                EXPECT_EQ (chip->getColour(), quarlow::ui::matrix::sourceColour (row->index)) << look << ": footer " << row->id;
            }
        for (auto* knob : quarlow::test::findAll<tessik::widgets::Knob> (e))
            for (const auto& dot : knob->getSourceDots())
                EXPECT_EQ (dot.colour, quarlow::ui::matrix::sourceColour (dot.source)) << look << ": dot on " << knob->getLabel();
        for (auto* readout : quarlow::test::findAll<tessik::widgets::InlineChipReadout> (e.getFooter()))
            EXPECT_EQ (readout->getValueColour(), token (Token::textTertiary)) << look << ": CPU readout";
    }
};
} // namespace

TEST_F (ThemeSwitchOnScreen, EveryPickReachesEveryOpenEditorWithTheThemesSourceColours)
{
    // Routes from four sources, so that rows, the inspector and knob dots have colours to show.
    for (int source : { 1, 5, 6, 13 })
        quarlow::ui::matrix::assignRoute (processor, source, 2);

    QuarlowAudioProcessor otherProcessor;
    quarlow::ui::Editor other (otherProcessor);
    other.setSize (editor->getWidth(), editor->getHeight());
    editor->showOverlay (quarlow::ui::Editor::overlaySettings);
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return editor->getSettingsPanel().getBody().themeBox.isShowing(); }));

    for (const char* mode : { "DARK", "LIGHT" })
    {
        // The mode tab, clicked.
        for (auto& tab : editor->getSettingsPanel().getBody().modeTabs)
            if (tab.getButtonText().equalsIgnoreCase (mode))
                user.click (tab);
        const bool dark = juce::String (mode) == "DARK";
        // Every theme in turn: each picked right after another.
        for (const auto& theme : quarlow::ui::builtInThemes)
            {
                const auto look = juce::String (theme.displayName) + " " + mode;
                ASSERT_TRUE (pickTheme (theme.displayName)) << look << ": no menu item";
                EXPECT_TRUE (quarlow::test::pumpMessagesUntil (
                    [&]
                    {
                        return editor->getAppearance().themeName == theme.id && other.getAppearance().themeName == theme.id
                               && other.getSettingsPanel().getBody().themeBox.getText() == theme.displayName;
                    }))
                    << look;
                const auto& expected = dark ? theme.dark : theme.light;
                EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff000000u | expected[0])) << look;
                EXPECT_EQ (editor->getAppearance().themeName, theme.id) << look;
                EXPECT_EQ (other.getAppearance().themeName, theme.id) << look;
                EXPECT_EQ (other.getSettingsPanel().getBody().themeBox.getText(), theme.displayName) << look;
                expectSourceColoursOfTheTheme (*editor, look);
                expectSourceColoursOfTheTheme (other, look);
            }
    }
}
