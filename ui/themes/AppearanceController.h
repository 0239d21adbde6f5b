#pragma once

#include "AppearanceState.h"
#include "ui/settings/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quarlow::ui
{
namespace widgets
{
class SettingsPanel;
}
class FirstShowingWatcher;

// Told when the stored custom theme no longer passes (or no longer reads) and the default theme
// is shown in its place.
inline constexpr const char* storedThemeRefusedMessage = "Custom theme unreadable: default theme shown";

// An editor's appearance: its state, the settings it is stored in, its application to the
// process-wide tokens, theme files, and the settings panel's theme controls. Every open editor
// has one; after one applies a theme the others take over its state, re-colour and repaint.
class AppearanceController
{
public:
    // The editor (repainted, toasts shown on it) and the component whose tree is re-coloured.
    AppearanceController (juce::Component& editor, juce::Component& content);
    ~AppearanceController();

    // The open settings store, or null; it must outlive this controller.
    void setSettings (SettingsStore* settings);
    void setPanel (widgets::SettingsPanel* panel);
    // Installs the panel's theme, mode and adjustment callbacks.
    void connectThemeCallbacks (widgets::SettingsPanel& panel,
                                std::function<juce::File (const juce::String& templateText)> ensureThemesFolder);

    // Reads "themeName", "appearanceMode", "appearanceBrightness" and "appearanceContrast".
    void readSettings();
    const AppearanceState& getState() const noexcept { return state; }

    void applyTheme();
    void darkModeSettingChanged();

    void applyThemeJson (const juce::String& jsonText, const juce::String& displayName);
    void importThemeFile (const juce::File& file);
    // The open-file chooser, starting in the themes folder that the function ensures.
    void chooseThemeJson (const std::function<juce::File (const juce::String& templateText)>& ensureThemesFolder);

    // Ensures the themes folder (the template is written only when the folder is new) and shows it.
    static void openThemesFolder (const std::function<juce::File (const juce::String& templateText)>& ensureThemesFolder);

    void themeChosen (const juce::String& id);
    void appearanceModeChosen (const juce::String& mode);
    void brightnessChanged (float brightness);
    void contrastChanged (float contrast);
    void resetAdjustments();

    void storeAppearanceAdjustments();
    void storeThemeSelection (const juce::String& themeName, const juce::String& themeJson);

private:
    // The editor's look-and-feel colours, its labels, text fields and frames re-coloured from the
    // tokens, and all of it repainted.
    void repaintInTheTokensColours();
    void refreshAfterApplication();
    void follow (const AppearanceState& leader);
    void showStateOnPanel();
    void setSetting (const juce::String& key, const juce::var& value);
    void toast (const juce::String& text, int tone, int durationMs);
    // A toast now when the editor is on screen, else once it first shows.
    void tellWhenShowing (const juce::String& text);

    juce::Component& editor;
    juce::Component& content;
    SettingsStore* settings = nullptr;
    widgets::SettingsPanel* panel = nullptr;
    AppearanceState state;
    std::unique_ptr<juce::FileChooser> chooser;
    juce::String pendingNotice;
    std::unique_ptr<FirstShowingWatcher> showingWatcher;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE (AppearanceController)
};
} // namespace quarlow::ui
