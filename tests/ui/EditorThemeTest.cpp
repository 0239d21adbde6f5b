/*
 * Checks how the editor's appearance settings travel between the settings file, the process-wide
 * theme, the settings panel and every open editor. Settings are either written before an editor is
 * built or changed through the panel's callbacks and theme box; the tests then read back the
 * active colours, the panel's controls and the stored values. Because the active theme is shared,
 * a change made in one editor must show in another, and the last test compares rendered pixels to
 * prove it.
 */
#include "ComponentSearch.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "tessik/widgets/Toast.h"
#include "ThemeTokenFixture.h"
#include "ui/Editor.h"
#include "ui/themes/DesktopDarkMode.h"

#include <cstdlib>

namespace
{
using quarlow::test::ScopedSettingsFolder;
using quarlow::ui::Editor;
using quarlow::ui::Token;
using quarlow::ui::token;

class EditorThemeTest : public quarlow::test::ThemeTokenFixture
{
protected:
    void TearDown() override
    {
        // One test installs a reader that captures a local of its body by reference, so it must be
        // dropped before a later test can call it.
        quarlow::ui::setDesktopDarkModeReader ({});
        ThemeTokenFixture::TearDown();
    }
};
} // namespace

TEST_F (EditorThemeTest, OpensWithTheStoredThemeAndShowsItsSettings)
{
    // Declared first so that it is destroyed last, after the editor and processor that use its
    // settings. The values are written before the editor exists because it takes them up while
    // opening.
    ScopedSettingsFolder folder;
    folder.write ({ { "themeName", "phaseMatrix" }, { "appearanceMode", "light" }, { "appearanceContrast", "0.85" },
                    { "displayScale", "1.25" }, { "showTooltips", "0" } });
    QuarlowAudioProcessor processor;
    Editor editor (processor);

    // The same ground colour is read through the plugin's tokens and through the widget library's
    // active theme, since both must have switched.
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xffF2F5FC));
    EXPECT_EQ (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceBase), juce::Colour (0xffF2F5FC));
    auto& body = editor.getSettingsPanel().getBody();
    EXPECT_EQ (body.themeBox.getSelectedId(), 3);
    EXPECT_TRUE (body.modeTabs[1].getToggleState());
    EXPECT_TRUE (body.scaleTabs[2].getToggleState());
    EXPECT_TRUE (body.tooltipTabs[1].getToggleState());
    EXPECT_FLOAT_EQ ((float) body.contrast.getValue(), 0.85f);
}

TEST_F (EditorThemeTest, PanelActionsReachTheEditor)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    auto& panel = editor.getSettingsPanel();

    // Calling the panel's callback directly stands in for a click; the tab is checked too, because
    // the editor has to report the new scale back to the panel.
    panel.onScaleChosen (0.75f);
    EXPECT_FLOAT_EQ (editor.getDisplayScale(), 0.75f);
    EXPECT_TRUE (panel.getBody().scaleTabs[0].getToggleState());
    EXPECT_EQ (folder.read ("displayScale"), "0.75");

    panel.onTooltipsChosen (false);
    EXPECT_FALSE (editor.areTooltipsEnabled());
    EXPECT_TRUE (panel.getBody().tooltipTabs[1].getToggleState());

    panel.onResetDialogWarnings();
    EXPECT_EQ (folder.read ("suppressUnsavedChangesWarning"), "0");
    const auto toasts = quarlow::test::findAll<tessik::widgets::Toast> (editor);
    ASSERT_FALSE (toasts.empty());
    EXPECT_EQ (toasts.back()->getText(), "Dialog warnings reset");
    EXPECT_EQ (toasts.back()->getTone(), tessik::widgets::Toast::Tone::neutral);

    editor.showOverlay (Editor::overlaySettings);
    panel.onClose();
    EXPECT_EQ (editor.getOverlay(), Editor::overlayNone);
}

TEST_F (EditorThemeTest, ThemePickedInOneEditorRecoloursTheOtherAndAutoFollowsTheDesktop)
{
    ScopedSettingsFolder folder;
    bool desktopDark = false;
    // Capturing by reference lets the later assignments to desktopDark change the reader's answer
    // without installing it again.
    quarlow::ui::setDesktopDarkModeReader ([&desktopDark] { return desktopDark; });
    QuarlowAudioProcessor firstProcessor, secondProcessor;
    Editor first (firstProcessor);
    Editor second (secondProcessor);

    // The synchronous notification applies the theme before the call returns, so no message loop
    // has to run before the checks.
    first.getSettingsPanel().getBody().themeBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (second.getAppearance().themeName, "graphiteBloom");
    EXPECT_EQ (second.getSettingsPanel().getBody().themeBox.getSelectedId(), 5);
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff080909));

    first.getSettingsPanel().onAppearanceModeChosen ("auto");
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xffF4F8F7));
    EXPECT_TRUE (second.getSettingsPanel().getBody().modeTabs[0].getToggleState());
    desktopDark = true;
    // Changing the variable notifies nobody, so the desktop's callback is made by hand. One editor
    // receiving it is enough to change the shared colours.
    second.darkModeSettingChanged();
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff080909));

    first.getSettingsPanel().onAppearanceModeChosen ("light");
    desktopDark = false;
    first.darkModeSettingChanged();
    second.darkModeSettingChanged();
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xffF4F8F7));
    EXPECT_EQ (folder.read ("appearanceMode"), "light");
}

TEST_F (EditorThemeTest, SettingsOverlaySitsBesideTheWorkspaceAndFollowsThemeChanges)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    editor.showOverlay (Editor::overlaySettings);
    auto& panel = editor.getSettingsPanel();
    EXPECT_TRUE (panel.isVisible());
    // The right edge is at 912 + 440 = 1352, 16 short of the 1368 wide design.
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (912, 64, 440, 776));

    const auto* pngFolder = std::getenv ("QUARLOW_PNG_DIR");
    for (const char* id : { "dark", "vorneBox" })
        for (const char* mode : { "dark", "light" })
        {
            panel.onAppearanceModeChosen (mode);
            panel.onThemeChosen (id);
            // Taken even when no PNG folder is set, so each theme and mode is painted in every
            // run.
            const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
            EXPECT_EQ (editor.getSettingsPanel().getBody().themeBox.getSelectedId(), juce::String (id) == "dark" ? 1 : 6);
            if (pngFolder != nullptr)
            {
                juce::FileOutputStream out (juce::File (pngFolder).getChildFile (juce::String ("editor-") + id + "-" + mode + ".png"));
                // JUCE opens an existing file for appending, so an earlier snapshot has to be
                // rewound and cut off first.
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }
}

// Cards, wells and control bodies are kept as pixels between paints: a theme picked after the
// editor has painted shows as it does in an editor opened with that theme.
TEST_F (EditorThemeTest, ThemePickedAfterAPaintRepaintsEveryKeptSurface)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    editor.setDisplayScale (1.5f);
    auto paint = [] (Editor& e) { return e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f); };
    // This first paint fills the kept pixels; without it the switch would have nothing stale to
    // replace.
    const auto before = paint (editor);

    editor.getSettingsPanel().getBody().themeBox.setSelectedId (5, juce::sendNotificationSync);
    const auto switched = paint (editor);
    QuarlowAudioProcessor freshProcessor;
    Editor fresh (freshProcessor);
    // The same scale gives both images the same size, which the pixel loop relies on.
    fresh.setDisplayScale (1.5f);
    const auto opened = paint (fresh);

    auto pixelsApart = [] (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // A difference of 2 in a channel still counts as equal, 3 does not.
                if (std::abs (p.getRed() - q.getRed()) > 2 || std::abs (p.getGreen() - q.getGreen()) > 2 || std::abs (p.getBlue() - q.getBlue()) > 2)
                    ++count;
            }
        return count;
    };
    const int all = switched.getWidth() * switched.getHeight();
    // At 2052 by 1356 there are 2782512 pixels: more than 1391256 must change with the theme, and
    // fewer than 2782 may differ from the freshly opened editor.
    EXPECT_GT (pixelsApart (before, switched), all / 2);
    EXPECT_LT (pixelsApart (switched, opened), all / 1000);
}
