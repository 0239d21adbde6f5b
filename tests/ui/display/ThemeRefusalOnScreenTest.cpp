// A theme whose colours would leave the editor's text unreadable, the way a user meets one: picked
// with Settings > Import JSON in the file chooser, it is refused with its reason and nothing
// changes; stored by an earlier version that let it through, it gives way to the default look at
// the next start, and the user is told. With QUARLOW_PNG_DIR set, both are written there as
// pictures, in the dark and the light look. Skipped without $DISPLAY.
#include "ui/display/FileChooserAtTheDisplay.h"
#include "ui/display/UserAtTheDisplay.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Toast.h"
#include "ui/ComponentSearch.h"
#include "ui/EditorToasts.h"
#include "ui/FocusedWindow.h"
#include "ui/TempHome.h"
#include "ui/Editor.h"
#include "ui/themes/AppearanceController.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/CustomThemeTemplate.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/themes/TokenSet.h"
#include "ui/WorkflowActions.h"

#include <cstdlib>

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;
using quarlow::ui::Token;
using quarlow::ui::token;

// The report's theme: the built-in colours, every one with alpha 00.
juce::String transparentTheme()
{
    quarlow::ui::applyBuiltInTheme ("dark", true);
    return quarlow::ui::customThemeTemplate().replace ("\"#", "\"#00");
}

constexpr const char* transparentThemeReason = "bg.ground alpha 0.000 below 1.000 (119 issues)";

class ThemeRefusalOnScreen : public quarlow::test::UserAtTheDisplay
{
protected:
    void TearDown() override
    {
        UserAtTheDisplay::TearDown();
        editor.reset();
        window.removeFromDesktop();
        DisplayServerInput::settle();
    }

    void openEditor()
    {
        editor = std::make_unique<quarlow::ui::Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, editor->getWidth(), editor->getHeight()))
            << "the editor window never got the keyboard focus (no window manager?)";
        DisplayServerInput::settle();
    }

    // The settings file as it is on disk.
    std::unique_ptr<quarlow::ui::SettingsStore> storedSettings() const
    {
        return std::make_unique<quarlow::ui::SettingsStore> (home.folder.getChildFile ("settings").getChildFile ("Quarlow.settings"));
    }

    // The toast that says this once it has faded in (a picture taken earlier shows it faint).
    bool toastShown (const juce::String& text)
    {
        return pumpMessagesUntil ([&]
        {
            if (quarlow::test::toastsSaying (*editor, text) != 1)
                return false;
            for (auto* toast : quarlow::test::findAll<tessik::widgets::Toast> (*editor))
                if (toast->getText() == text)
                    return toast->getAlpha() >= 1.0f;
            return false;
        });
    }

    void writePicture (const juce::String& name)
    {
        const auto* folder = std::getenv ("QUARLOW_PNG_DIR");
        if (folder == nullptr)
            return;
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        juce::FileOutputStream out (juce::File (folder).getChildFile (name + ".png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<quarlow::ui::Editor> editor;
};
} // namespace

TEST_F (ThemeRefusalOnScreen, ATransparentThemeChosenForImportIsRefusedWithItsReason)
{
    for (const char* mode : { "dark", "light" })
    {
        SCOPED_TRACE (mode);
        ASSERT_TRUE (home.writeSetting ("appearanceMode", mode));
        openEditor();
        const auto shownBefore = quarlow::ui::currentTokenSet();
        const auto folder = quarlow::ui::WorkflowActions::ensureThemesFolder (quarlow::ui::customThemeTemplate());
        ASSERT_TRUE (folder.getChildFile ("Glass.json").replaceWithText (transparentTheme()));
        quarlow::ui::writeTokenColours (shownBefore); // building the file put the tokens elsewhere

        editor->showOverlay (quarlow::ui::Editor::overlaySettings);
        auto& importButton = editor->getSettingsPanel().getBody().importButton;
        ASSERT_TRUE (pumpMessagesUntil ([&] { return importButton.isShowing(); }));
        user.click (importButton);

        ASSERT_TRUE (quarlow::test::chooseFileInChooser (user, folder.getChildFile ("Glass.json")));

        ASSERT_TRUE (toastShown (transparentThemeReason)) << "the refusal and its reason";
        EXPECT_EQ (quarlow::ui::currentTokenSet(), shownBefore) << "the look stays";
        EXPECT_EQ (editor->getAppearance().themeName, "dark");
        const auto stored = storedSettings();
        EXPECT_FALSE (stored->containsKey ("themeJson")) << "nothing is stored";
        EXPECT_NE (stored->getValue ("themeName"), "custom");
        writePicture (juce::String ("theme-refused-") + mode);

        editor.reset();
        DisplayServerInput::settle();
    }
}

TEST_F (ThemeRefusalOnScreen, AStoredThemeThatFailsGivesWayToTheDefaultLookAndIsTold)
{
    const juce::String storedThemes[] = {
        transparentTheme(),
        R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#F7F5DD00","text.muted":"#BBD7DB00"}})",
    };
    for (const auto& stored : storedThemes)
        for (const char* mode : { "dark", "light" })
        {
            SCOPED_TRACE (juce::String (mode) + " " + stored.substring (0, 40));
            {
                auto settings = storedSettings();
                settings->setValue ("themeName", "custom");
                settings->setValue ("themeJson", stored);
                settings->setValue ("appearanceMode", mode);
                ASSERT_TRUE (settings->saveIfNeeded());
            }
            openEditor();

            ASSERT_TRUE (toastShown (quarlow::ui::storedThemeRefusedMessage)) << "told once the editor shows";
            const auto& defaultLook = juce::String (mode) == "dark" ? quarlow::ui::builtInThemes[0].dark : quarlow::ui::builtInThemes[0].light;
            EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff000000u | defaultLook[0]));
            EXPECT_EQ (token (Token::textPrimary), juce::Colour (0xff000000u | defaultLook[7]));
            EXPECT_EQ (editor->getSettingsPanel().getBody().themeBox.getText(), "Quarlow");
            EXPECT_EQ (storedSettings()->getValue ("themeName"), "custom") << "the user's choice is kept in the file";
            if (stored == storedThemes[0])
                writePicture (juce::String ("theme-replaced-at-start-") + mode);

            editor.reset();
            DisplayServerInput::settle();
        }
}
