/*
 * Drives the controller that applies themes, brightness, contrast and light or dark mode, from its
 * settings file through to the colour tokens, the panel and the toasts. Tokens belong to the whole
 * process while settings belong to one editor, so a test plays a restart by resetting the tokens
 * and building a second rig on the same file. A rig reads and applies its settings while it is
 * built; whatever a test wants found there must be saved first. Toasts are read straight from the
 * component tree, with hardly any message pumping, so they are still there when checked.
 */
#include "ComponentSearch.h"
#include "support/CapturedLog.h"
#include "tessik/widgets/Toast.h"
#include "ThemeTokenFixture.h"
#include "ui/themes/AppearanceController.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/DesktopDarkMode.h"
#include "ui/widgets/SettingsPanel.h"
#include "UiTestSupport.h"

#include <sys/stat.h>

namespace
{
using namespace quarlow::ui;
using tessik::widgets::Toast;

// One editor's worth: a window-less editor component with content, its panel and a settings file.
struct EditorRig
{
    // The order matters: the store is handed over before readSettings, which takes no argument,
    // and the panel is connected before the first theme is applied, so that it shows what was
    // read.
    explicit EditorRig (const juce::File& settingsFile)
        : settings (settingsFile), controller (editor, content)
    {
        editor.setSize (1368, 904);
        editor.addAndMakeVisible (content);
        content.addAndMakeVisible (label);
        content.addAndMakeVisible (panel);
        controller.setSettings (&settings);
        controller.connectThemeCallbacks (panel, {});
        controller.readSettings();
        controller.applyTheme();
    }

    // The last toast found is taken as the newest; an empty string means that none is showing.
    juce::String lastToast()
    {
        const auto toasts = quarlow::test::findAll<Toast> (editor);
        return toasts.empty() ? juce::String() : toasts.back()->getText();
    }

    // The controller is declared last, so it is built after the components and the store it works
    // with and destroyed before them.
    juce::Component editor, content;
    juce::Label label { {}, "Resonance" };
    widgets::SettingsPanel panel { {}, {} };
    SettingsStore settings;
    AppearanceController controller;
};

class AppearanceControllerTest : public quarlow::test::ThemeTokenFixture
{
protected:
    void TearDown() override
    {
        // A reader set by a test may capture a local of the test body, which is gone by now, so it
        // is removed before the base class does its own clean-up.
        setDesktopDarkModeReader ({});
        ThemeTokenFixture::TearDown();
    }

    // A TemporaryFile only picks an unused name, so a rig starts without stored settings until
    // something is saved. The second file gives a second editor a store of its own.
    juce::TemporaryFile settingsFile { ".settings" };
    juce::TemporaryFile otherSettingsFile { ".settings" };
};

// The name inside the JSON does not reach the toasts, which use the file's name or the one passed
// in. Pure black is the ground of no built-in theme used here, so it shows that this theme was
// applied.
constexpr const char* validTheme = R"({"name":"Ignored","bg":{"ground":"#000000"},"accent":{"live":"#ff2266"}})";
} // namespace

TEST_F (AppearanceControllerTest, ImportedFileIsAppliedStoredVerbatimAndComesBackAtTheNextStart)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("My Theme.json");
    // The blanks at the end mean nothing to JSON, so they would be lost if the theme were parsed
    // and written out again.
    const juce::String text = juce::String (validTheme) + "\n  ";
    // A null line ending makes JUCE write the text's own line breaks unchanged, which the
    // comparison with the stored text relies on.
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));

    juce::String applied;
    TokenSet tokens;
    {
        // The rig lives only in this block: nothing here saves by hand, so its settings have to be
        // in the file once it is destroyed.
        EditorRig rig (settingsFile.getFile());
        rig.controller.importThemeFile (file);
        EXPECT_EQ (rig.lastToast(), "Theme applied: My Theme");
        EXPECT_EQ (rig.controller.getState().themeName, "custom");
        EXPECT_EQ (rig.panel.getBody().themeBox.getText(), "Custom");
        // "Custom" is a text and not an entry of the box, so no entry counts as selected and the
        // id is 0.
        EXPECT_EQ (rig.panel.getBody().themeBox.getSelectedId(), 0);
        EXPECT_EQ (token (Token::bgGround), juce::Colours::black);
        tokens = currentTokenSet();
        applied = rig.settings.getValue ("themeJson");
    }
    file.deleteFile();
    EXPECT_EQ (applied, text); // byte for byte, not re-written

    // The next editor (a restart: tokens at their start values) reads the same colours back.
    restoreInitialTheme();
    // With the tokens reset just before, equal colours can only have come from the stored JSON.
    EditorRig next (settingsFile.getFile());
    EXPECT_EQ (next.controller.getState().themeName, "custom");
    EXPECT_EQ (currentTokenSet(), tokens);
}

// A theme file's name may hold any character a file name can: its toast shows it on one line,
// without boxes, the line and tab controls as one space each.
TEST_F (AppearanceControllerTest, AThemeFilesNameIsToastedWithoutControlCharacters)
{
    struct Case
    {
        juce::String stem, shown;
    };
    // Tab and newline become a space each and other controls vanish, so the first stem reads "a b
    // cde". The direction override 0x202e goes as well. The last stem is nothing but line controls
    // and ends up empty. The characters are joined on with charToString because in one literal
    // "\x01d" would be read as a single escape.
    const Case cases[] = {
        { "a\tb\nc" + juce::String::charToString (0x01) + "d" + juce::String::charToString (0x01) + "e", "a b cde" },
        { "Night" + juce::String::charToString (0x202e) + "Owl" + juce::String::charToString (0x7f), "NightOwl" },
        { "\r\n", "" },
    };
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarlow-theme-names");
    ASSERT_TRUE (folder.createDirectory());
    EditorRig rig (settingsFile.getFile());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stem.quoted());
        const auto file = folder.getChildFile (c.stem + ".json");
        ASSERT_TRUE (file.replaceWithText (validTheme, false, false, nullptr));
        // Makes sure the file system and JUCE kept the odd characters; otherwise the toast would
        // be tested with another name.
        ASSERT_EQ (file.getFileNameWithoutExtension(), c.stem);
        rig.controller.importThemeFile (file);
        // A name with nothing left to show gets the same words as a theme without a name.
        EXPECT_EQ (rig.lastToast(), c.shown.isEmpty() ? juce::String ("Custom theme applied") : "Theme applied: " + c.shown);
        file.deleteFile();
    }
    folder.deleteRecursively();
}

TEST_F (AppearanceControllerTest, AThemeFileInAnotherEncodingCostsNoOtherSetting)
{
    // The bytes ED A0 80 (an encoded lone surrogate, as some tools write) in a name the reader
    // ignores: the theme itself is fine and applies.
    const juce::TemporaryFile file (".json");
    const char bytes[] = "{\"name\":\"Caf\xed\xa0\x80\",\"bg\":{\"ground\":\"#000000\"}}";
    // The size leaves out the zero that ends the string literal, which would otherwise become part
    // of the file.
    ASSERT_TRUE (file.getFile().replaceWithData (bytes, sizeof (bytes) - 1));
    {
        SettingsStore store (settingsFile.getFile());
        // Two settings that have nothing to do with themes, saved before the import; they would be
        // lost if the odd bytes made the settings file unreadable.
        store.setValue ("fav_/presets/Bass.xml", true);
        store.setValue ("displayScale", 1.25);
        ASSERT_TRUE (store.saveIfNeeded());
    }
    {
        EditorRig rig (settingsFile.getFile());
        rig.controller.importThemeFile (file.getFile());
        ASSERT_EQ (rig.controller.getState().themeName, "custom");
    }

    // The next start still has every setting, the theme among them.
    restoreInitialTheme();
    // All settings come back from one file, so this start shows both that the file still loads and
    // that the theme in it still applies.
    EditorRig next (settingsFile.getFile());
    EXPECT_TRUE (next.settings.getBoolValue ("fav_/presets/Bass.xml"));
    EXPECT_EQ (next.settings.getValue ("displayScale"), "1.25");
    EXPECT_EQ (next.controller.getState().themeName, "custom");
    EXPECT_EQ (token (Token::bgGround), juce::Colours::black);
}

TEST_F (AppearanceControllerTest, RejectedTextsWarnAndChangeNothing)
{
    EditorRig rig (settingsFile.getFile());
    // A theme other than the default, so that a rejected text which fell back to "dark" would be
    // noticed.
    rig.controller.themeChosen ("candyShell");
    const auto tokens = currentTokenSet();

    struct Row
    {
        juce::String text;
        const char* toast;
    };
    // The white ground is judged together with the colours the text leaves out, hence a contrast
    // failure; the toast names the first of the 18 issues and counts them all. The 100000 open
    // brackets must end in a parse error and not exhaust the stack. A null toast leaves the
    // wording open.
    const Row rows[] = {
        { "[1,2]", "Theme JSON must be an object." },
        { R"({"bg":{"ground":"#ffffff"}})", "text.primary on bg.ground contrast 1.20 below 4.5 (18 issues)" },
        { juce::String::repeatedString ("[", 100000), "Theme JSON could not be parsed." },
        { "", "Theme JSON could not be parsed." },
        { R"({"schema":"tessik.theme.v3","colors":{"text.primary":"#202020"}})", nullptr },
    };
    for (const auto& row : rows)
    {
        rig.controller.applyThemeJson (row.text, "x");
        if (row.toast != nullptr) {
            EXPECT_EQ (rig.lastToast(), row.toast);
        }
        EXPECT_TRUE (rig.lastToast().isNotEmpty());
        EXPECT_EQ (currentTokenSet(), tokens);
        EXPECT_EQ (rig.settings.getValue ("themeName"), "candyShell");
        // Rejected text must not be stored, or the next start would meet it again.
        EXPECT_FALSE (rig.settings.containsKey ("themeJson"));
    }

    // A file over 1 MB is refused before it is read.
    const juce::TemporaryFile big (".json");
    // The theme itself is valid and the blanks after it are harmless; with 1048576 of them the
    // file is over the limit by the length of the theme, so only its size can refuse it.
    ASSERT_TRUE (big.getFile().replaceWithText (juce::String (validTheme) + juce::String::repeatedString (" ", 1048576), false, false, nullptr));
    rig.controller.importThemeFile (big.getFile());
    EXPECT_EQ (rig.lastToast(), "Theme file is too large (limit 1 MB).");
    EXPECT_EQ (currentTokenSet(), tokens);

    // Binary bytes (a picture dropped by mistake) are no JSON.
    const juce::TemporaryFile picture (".json");
    const unsigned char png[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0x0d, 'I', 'H', 'D', 'R', 0xff, 0xfe, '{' };
    ASSERT_TRUE (picture.getFile().replaceWithData (png, sizeof (png)));
    rig.controller.importThemeFile (picture.getFile());
    EXPECT_EQ (rig.lastToast(), "Theme JSON could not be parsed.");
    EXPECT_EQ (currentTokenSet(), tokens);

    // Not a file: nothing, not even a message.
    const auto toasts = quarlow::test::findAll<Toast> (rig.editor).size();
    rig.controller.importThemeFile (juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_EQ (quarlow::test::findAll<Toast> (rig.editor).size(), toasts);
}

TEST_F (AppearanceControllerTest, ANamedPipeDroppedAsAThemeWarnsWithoutWaitingForAWriter)
{
    EditorRig rig (settingsFile.getFile());
    rig.controller.themeChosen ("candyShell");
    const auto tokens = currentTokenSet();

    // Opening it would wait for a writer for ever and freeze the host; it reads as unreadable.
    const juce::TemporaryFile pipeFile (".json");
    const auto pipe = pipeFile.getFile();
    // The pipe has no writer at any time during the test, so a plain open for reading would block
    // right here and the test would hang.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    rig.controller.importThemeFile (pipe);
    EXPECT_EQ (rig.lastToast(), "Theme JSON could not be parsed.");
    EXPECT_EQ (currentTokenSet(), tokens);
    EXPECT_EQ (rig.settings.getValue ("themeName"), "candyShell");
    EXPECT_FALSE (rig.settings.containsKey ("themeJson"));
}

// The editor opens readable whatever the settings hold. A stored custom theme that no longer
// passes (or no longer reads) is told, with its reason in the log; an unknown name is not a theme
// the user made and falls back without a word. (The toast waits for the editor to show: the
// display tests see it.)
TEST_F (AppearanceControllerTest, BrokenOrUnknownStoredThemesFallBackToDark)
{
    struct Row
    {
        const char* name;
        juce::String json;
        const char* logged; // the reason in the log; null: nothing told
    };
    // Theme names are matched by case, so "DARK" is unknown. The plain form puts alpha first:
    // "#00E6EBEF" is fully transparent, leaving a contrast of 1.00. The form with a schema puts it
    // last, so "#1E2B2700" has alpha 0. The size limit holds for stored text as it does for files,
    // and the brackets of the last row are never closed.
    const Row rows[] = {
        { "DARK", {}, nullptr },
        { "custom", R"({"bg":{"ground":"#ffffff"}})", "text.primary on bg.ground contrast 1.20 below 4.5 (18 issues)" },
        { "custom", R"({"text":{"primary":"#00E6EBEF","secondary":"#00A8B0B8"}})", "text.primary on bg.ground contrast 1.00 below 4.5" },
        { "custom", R"({"schema":"tessik.theme.v3","colors":{"surface.base":"#1E2B2700"}})", "surface.base alpha 0.000 below 1.000" },
        { "custom", juce::String (validTheme) + juce::String::repeatedString (" ", 1048576), "Theme file is too large (limit 1 MB)." },
        { "custom", "{\"bg\":" + juce::String::repeatedString ("[", 70), "Theme JSON could not be parsed." },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name + (" " + row.json.substring (0, 60)));
        {
            SettingsStore store (settingsFile.getFile());
            store.setValue ("themeName", row.name);
            store.setValue ("themeJson", row.json);
            // The light mode shows that only the theme falls back: the other settings of the file
            // still count, as the light ground colour below proves.
            store.setValue ("appearanceMode", "light");
            ASSERT_TRUE (store.saveIfNeeded());
        }
        // Set up before the rig, because the stored theme is read, and its failure logged, while
        // the rig is being built.
        quarlow::test::CapturedLog log;
        EditorRig rig (settingsFile.getFile());
        EXPECT_EQ (rig.controller.getState().themeName, "dark");
        // The fallback lives in the controller's state alone; the stored name is not overwritten.
        EXPECT_EQ (rig.settings.getValue ("themeName"), row.name);
        EXPECT_EQ (token (Token::bgGround), juce::Colour (0xffF6FAF9)); // "dark", light variant
        // The panel names what is shown, not "Custom" or nothing.
        EXPECT_EQ (rig.panel.getBody().themeBox.getSelectedId(), 1);
        EXPECT_EQ (rig.panel.getBody().themeBox.getText(), "Quarlow");
        EXPECT_TRUE (rig.lastToast().isEmpty()) << "not on screen yet";
        if (row.logged == nullptr)
        {
            EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("\n");
            continue;
        }
        ASSERT_EQ (log.lines.size(), 1);
        EXPECT_TRUE (log.lines[0].contains (row.logged)) << log.lines[0];
    }
}

TEST_F (AppearanceControllerTest, StoredAdjustmentsAreReadWithinTheirRanges)
{
    struct Row
    {
        const char* brightness;
        const char* contrast;
        float expectedBrightness, expectedContrast;
    };
    // Brightness is held within -0.1 to 0.1 and contrast within 0.8 to 1.2. Infinities go to the
    // nearer end. "abc" reads as 0, which is a valid brightness but is raised to 0.8 as a
    // contrast.
    const Row rows[] = {
        { "0.5", "3", 0.1f, 1.2f },
        { "-inf", "inf", -0.1f, 1.2f },
        { "abc", "abc", 0.0f, 0.8f }, // text reads as 0, as the other numbers do
        { "nan", "nan", 0.0f, 1.0f }, // no number at all: the default
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.brightness) + " " + row.contrast);
        {
            SettingsStore store (settingsFile.getFile());
            store.setValue ("appearanceBrightness", row.brightness);
            store.setValue ("appearanceContrast", row.contrast);
            ASSERT_TRUE (store.saveIfNeeded());
        }
        EditorRig rig (settingsFile.getFile());
        EXPECT_EQ (rig.controller.getState().brightness, row.expectedBrightness);
        EXPECT_EQ (rig.controller.getState().contrast, row.expectedContrast);
        // Only neutral adjustments leave the theme's own ground colour unchanged, so the exact
        // value is checked for the "nan" row alone.
        if (row.expectedBrightness == 0.0f && row.expectedContrast == 1.0f) {
            EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff14181C));
        }

        // A later change of the other adjustment stores a number, not what the file held.
        rig.controller.contrastChanged (1.1f);
        // Changing the contrast writes the brightness too, as it was read: the first row's file
        // held 0.5, and now holds 0.1. The default of 9.0 would show up if nothing were stored.
        EXPECT_FLOAT_EQ ((float) rig.settings.getDoubleValue ("appearanceBrightness", 9.0), row.expectedBrightness);
    }
}

TEST_F (AppearanceControllerTest, PanelControlsStoreApplyAndShowTheirValues)
{
    EditorRig rig (settingsFile.getFile());
    auto& body = rig.panel.getBody();

    body.brightness.setValue (body.brightness.getMaximum(), juce::sendNotificationSync);
    EXPECT_FLOAT_EQ ((float) rig.settings.getDoubleValue ("appearanceBrightness"), 0.1f);
    EXPECT_EQ (body.brightness.paintSpec().valueText, "+10%");
    // Full brightness adds 24 to each channel of the dark ground, 14181C; the tolerance of 1
    // allows for rounding.
    const auto ground = token (Token::bgGround); // 2C3034 within a step per channel
    EXPECT_NEAR (ground.getRed(), 0x2C, 1);
    EXPECT_NEAR (ground.getGreen(), 0x30, 1);
    EXPECT_NEAR (ground.getBlue(), 0x34, 1);

    // The event is built by hand with a click count of 2. A double click puts the slider back to
    // its default, and the new value is stored and applied like any other change.
    body.brightness.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                                        &body.brightness, &body.brightness, juce::Time::getCurrentTime(), {},
                                                        juce::Time::getCurrentTime(), 2, false));
    // The fallback of 1.0 tells a stored 0 from a missing entry.
    EXPECT_DOUBLE_EQ (rig.settings.getDoubleValue ("appearanceBrightness", 1.0), 0.0);
    EXPECT_EQ (body.brightness.paintSpec().valueText, "0%");
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff14181C));

    body.contrast.setValue (0.85, juce::sendNotificationSync);
    EXPECT_EQ (body.contrast.paintSpec().valueText, juce::String (juce::CharPointer_UTF8 ("0.85\xc3\x97")));
    EXPECT_FLOAT_EQ ((float) rig.settings.getDoubleValue ("appearanceContrast"), 0.85f);
    rig.panel.getBody().resetButton.triggerClick();
    // triggerClick only posts the click, so the button's action runs once messages are pumped.
    quarlow::test::pumpMessagesUntil ([&] { return rig.settings.getDoubleValue ("appearanceContrast") == 1.0; });
    EXPECT_DOUBLE_EQ (rig.settings.getDoubleValue ("appearanceContrast"), 1.0);

    // A custom theme, then the built-in one picked from the box: the custom text stays stored.
    rig.controller.applyThemeJson (validTheme, "");
    EXPECT_EQ (rig.lastToast(), "Custom theme applied");
    // Entry 1 is the built-in "dark" theme. Its exact ground colour can be compared below because
    // brightness and contrast are both neutral again by now.
    body.themeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (rig.settings.getValue ("themeName"), "dark");
    EXPECT_EQ (rig.settings.getValue ("themeJson"), validTheme);
    EXPECT_EQ (token (Token::bgGround), juce::Colour (0xff14181C));

    rig.controller.themeChosen ("");
    EXPECT_EQ (rig.settings.getValue ("themeName"), "dark");
    // A mode the controller does not know ends up stored as "auto", and the first tab lights up to
    // match.
    rig.controller.appearanceModeChosen ("sepia");
    EXPECT_EQ (rig.settings.getValue ("appearanceMode"), "auto");
    EXPECT_TRUE (body.modeTabs[0].getToggleState());
}

TEST_F (AppearanceControllerTest, AThemePickedInOneEditorRecoloursEveryOther)
{
    EditorRig first (settingsFile.getFile());
    // Separate settings files make it visible which of the two editors stored something; with a
    // shared file the check on the second one would prove nothing.
    EditorRig second (otherSettingsFile.getFile());

    first.controller.themeChosen ("vorneBox");
    EXPECT_EQ (second.controller.getState().themeName, "vorneBox");
    EXPECT_EQ (second.panel.getBody().themeBox.getSelectedId(), 6);
    // The second editor has to recolour its own components as well: the label must carry the new
    // theme's colour, not just the shared token.
    EXPECT_EQ (second.label.findColour (juce::Label::textColourId), token (Token::textTertiary));
    EXPECT_EQ (second.label.findColour (juce::Label::textColourId), juce::Colour (0xff29221D));
    // Only the applying editor stores.
    EXPECT_EQ (first.settings.getValue ("themeName"), "vorneBox");
    EXPECT_FALSE (second.settings.containsKey ("themeName"));

    first.controller.applyThemeJson (validTheme, "Mine");
    EXPECT_EQ (second.panel.getBody().themeBox.getText(), "Custom");
    // Only the editor where the theme was applied announces it; the other one changes silently.
    EXPECT_TRUE (second.lastToast().isEmpty());
    EXPECT_EQ (first.lastToast(), "Theme applied: Mine");
}

TEST_F (AppearanceControllerTest, OnlyAutoFollowsTheDesktopDarkMode)
{
    bool desktopDark = false;
    // Installed before the rig is built, so that the first theme applied already asks this reader
    // and not the real desktop. It captures the flag by reference, so the test can turn the
    // desktop dark later.
    setDesktopDarkModeReader ([&desktopDark] { return desktopDark; });
    EditorRig rig (settingsFile.getFile());

    struct Row
    {
        const char* mode;
        juce::uint32 groundAfterDesktopTurnsDark;
    };
    // Only the "auto" row ends on a ground other than the one it started with: from light to
    // 14181C. The other two keep the colour of their own mode.
    for (const auto& row : { Row { "auto", 0xff14181C }, Row { "light", 0xffF6FAF9 }, Row { "dark", 0xff14181C } })
    {
        SCOPED_TRACE (row.mode);
        // Back to a light desktop before the mode is chosen, since the row before left it dark and
        // "auto" would then have nothing to change to.
        desktopDark = false;
        rig.controller.appearanceModeChosen (row.mode);
        const auto before = token (Token::bgGround);
        desktopDark = true;
        // Flipping the flag alone tells the controller nothing; this call stands in for the
        // desktop's notice and makes it ask the reader again.
        rig.controller.darkModeSettingChanged();
        EXPECT_EQ (token (Token::bgGround), juce::Colour (row.groundAfterDesktopTurnsDark));
        if (juce::String (row.mode) != "auto")
        {
            EXPECT_EQ (token (Token::bgGround), before);
        }
    }
}

TEST_F (AppearanceControllerTest, ThemesFolderIsEnsuredWithATemplateOfTheCurrentColours)
{
    EditorRig rig (settingsFile.getFile());
    juce::StringArray templates;
    // Connecting again replaces the empty folder callback from the rig's constructor with one that
    // records the template text it is given.
    rig.controller.connectThemeCallbacks (rig.panel, [&templates] (const juce::String& text)
                                          {
                                              templates.add (text);
                                              return juce::File(); // no folder: nothing to reveal
                                          });
    rig.controller.themeChosen ("puttyTerminal");
    // The template is made when the button is used, not when the callback is connected: each of
    // the two texts must hold the ground colour of the theme chosen just before.
    rig.panel.onOpenThemesFolder();
    rig.controller.themeChosen ("candyShell");
    rig.panel.onOpenThemesFolder();
    ASSERT_EQ (templates.size(), 2);
    EXPECT_TRUE (templates[0].contains ("\"ground\": \"#010805\""));
    EXPECT_TRUE (templates[1].contains ("\"ground\": \"#180a02\""));
}
