/*
 * Applies the theme, mode, brightness and contrast to colour tokens that all editors of the
 * process share, and keeps the settings store, the panel and the open editors in step with them. A
 * choice made on the panel changes the state, is stored, and then applyTheme builds the colours
 * again from that state. The controller that applied them repaints its own editor and hands its
 * state to the others, which only repaint. An imported theme goes the other way round: it is
 * applied first and stored only when accepted. At the start, setSettings must come before
 * readSettings, and readSettings before applyTheme, for stored choices to show.
 */
#include "AppearanceController.h"
#include "AppearanceAdjustments.h"
#include "BuiltInThemes.h"
#include "CustomThemeTemplate.h"
#include "DesktopDarkMode.h"
#include "tessik/widgets/Toast.h"
#include "ThemeFileText.h"
#include "ThemePublishing.h"
#include "ThemeRefresh.h"
#include "ThemeText.h"
#include "ui/DisplayText.h"
#include "ui/FirstShowingWatcher.h"
#include "ui/LookAndFeel.h"
#include "ui/widgets/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quarlow::ui
{
namespace
{
// Message thread only, as every editor.
std::vector<AppearanceController*>& openControllers()
{
    // Holds plain pointers it does not own: the constructor adds each controller and the
    // destructor takes it out.
    static std::vector<AppearanceController*> controllers;
    return controllers;
}

constexpr int toastMs = 1600;
// Told unasked, at the editor's start: given the time to be read.
constexpr int noticeMs = 4000;

// Clamped into its range; text that reads as no number at all ("nan") takes the default, as
// nothing can clamp it and it would turn every adjusted colour black.
float readAdjustment (const SettingsStore& settings, const char* key, float defaultValue, float low, float high)
{
    const auto value = static_cast<float> (settings.getDoubleValue (key, defaultValue));
    return std::isnan (value) ? defaultValue : juce::jlimit (low, high, value);
}
} // namespace

// Both components are kept by reference and must outlive the controller.
AppearanceController::AppearanceController (juce::Component& e, juce::Component& c) : editor (e), content (c)
{
    openControllers().push_back (this);
}

AppearanceController::~AppearanceController()
{
    *alive = false;
    auto& open = openControllers();
    // A pointer left in the list would be followed at the next theme change in another editor.
    open.erase (std::remove (open.begin(), open.end(), this), open.end());
}

void AppearanceController::setSettings (SettingsStore* newSettings)
{
    // The store is borrowed, and nothing is read from it until readSettings. With null, choices
    // still take effect but are not kept.
    settings = newSettings;
}

void AppearanceController::setPanel (widgets::SettingsPanel* newPanel)
{
    panel = newPanel;
    showStateOnPanel();
}

void AppearanceController::connectThemeCallbacks (widgets::SettingsPanel& p,
                                                  std::function<juce::File (const juce::String&)> ensureThemesFolder)
{
    // The callbacks below hold this controller's address, so the panel must not call them once the
    // controller is gone.
    setPanel (&p);
    p.onThemeChosen = [this] (const juce::String& id) { themeChosen (id); };
    p.onAppearanceModeChosen = [this] (const juce::String& mode) { appearanceModeChosen (mode); };
    p.onBrightnessChanged = [this] (float x) { brightnessChanged (x); };
    p.onContrastChanged = [this] (float x) { contrastChanged (x); };
    p.onResetAdjustments = [this] { resetAdjustments(); };
    // The folder function is copied into the callback, since the parameter ends with this call.
    p.onImportThemeJson = [this, ensureThemesFolder] { chooseThemeJson (ensureThemesFolder); };
    p.onOpenThemesFolder = [ensureThemesFolder] { openThemesFolder (ensureThemesFolder); };
    p.onThemeFileDropped = [this] (const juce::File& file) { importThemeFile (file); };
}

// Fills the state and the panel only; the colours change when applyTheme runs next. Without a
// store the state keeps the values it has.
void AppearanceController::readSettings()
{
    if (settings == nullptr)
        return;
    state.themeName = settings->getValue ("themeName", "dark");
    state.mode = settings->getValue ("appearanceMode", "dark");
    state.brightness = readAdjustment (*settings, "appearanceBrightness", 0.0f, minBrightness, maxBrightness);
    state.contrast = readAdjustment (*settings, "appearanceContrast", 1.0f, minContrast, maxContrast);
    showStateOnPanel();
}

void AppearanceController::applyTheme()
{
    const bool dark = resolveDarkVariant (state.mode, desktopDarkMode());
    // Stays empty unless the custom theme is selected and a store is there to hold its text.
    std::optional<juce::String> stored;
    if (settings != nullptr && state.themeName == "custom")
        stored = settings->getValue ("themeJson");

    // An unknown or broken theme falls back to "dark" in memory; the stored name stays. The
    // panel names the theme in effect, not the one that could not be applied.
    const auto applied = applyAppearance (state, dark, stored);
    // The refresh below hands this state to the other editors, so their panels name the fallback
    // as well.
    state.themeName = applied.themeName;
    if (panel != nullptr)
        panel->showThemeName (state.themeName);
    refreshAfterApplication();

    // The user chose that theme: its going away is told, not left to look like a lost setting.
    if (applied.storedThemeError.isNotEmpty())
    {
        juce::Logger::writeToLog ("Quarlow: the stored custom theme was refused and the default theme is shown instead: "
                                  + applied.storedThemeError);
        tellWhenShowing (storedThemeRefusedMessage);
    }
}

void AppearanceController::tellWhenShowing (const juce::String& text)
{
    // At an editor's start nothing is on screen yet, and a toast would fade unseen.
    if (editor.isShowing())
    {
        toast (text, (int) tessik::widgets::Toast::Tone::warning, noticeMs);
        return;
    }
    pendingNotice = text;
    // The watcher is made once and reads pendingNotice only when it fires, so a second notice set
    // before then replaces the first.
    if (showingWatcher == nullptr)
        showingWatcher = std::make_unique<FirstShowingWatcher> (editor, [this]
        {
            // The exchange empties the notice as it is shown, so a further call shows nothing.
            if (pendingNotice.isNotEmpty())
                toast (std::exchange (pendingNotice, {}), (int) tessik::widgets::Toast::Tone::warning, noticeMs);
        });
}

void AppearanceController::darkModeSettingChanged()
{
    if (state.mode == "auto")
        applyTheme();
}

void AppearanceController::applyThemeJson (const juce::String& jsonText, const juce::String& displayName)
{
    // Goes first, because a refused text must leave the state and the stored theme as they were.
    const auto result = applyThemeText (jsonText);
    if (! result.applied)
    {
        toast (result.error, (int) tessik::widgets::Toast::Tone::warning, toastMs);
        return;
    }

    // Must run once on the freshly applied theme, since it shifts whatever the tokens hold: at
    // brightness 0.05 a surface lightness of 0.50 becomes about 0.55, and a second run would make
    // it 0.60.
    applyAppearanceAdjustments (state.brightness, state.contrast);
    if (! result.widgetFormat)
        publishTokensToTheme();
    state.themeName = "custom";
    setSetting ("themeName", "custom");
    // The text is stored as it came, without the adjustments. Those have their own keys and are
    // made again at each application, so storing adjusted colours would count them twice.
    setSetting ("themeJson", jsonText);
    if (settings != nullptr)
        settings->saveIfNeeded();
    if (panel != nullptr)
        panel->showThemeName ("custom");
    refreshAfterApplication();
    // The name is the file's: it may hold any character a file name can.
    const auto shownName = displayableName (displayName);
    toast (shownName.isEmpty() ? juce::String ("Custom theme applied") : "Theme applied: " + shownName,
           (int) tessik::widgets::Toast::Tone::success, toastMs);
}

void AppearanceController::importThemeFile (const juce::File& file)
{
    // A file dialog closed without a choice gives an empty File, which ends here without a
    // message.
    if (! file.existsAsFile())
        return;
    if (const auto text = readThemeFileText (file))
        applyThemeJson (*text, file.getFileNameWithoutExtension());
    else
        toast (themeFileTooLargeMessage, (int) tessik::widgets::Toast::Tone::warning, toastMs);
}

void AppearanceController::chooseThemeJson (const std::function<juce::File (const juce::String&)>& ensureThemesFolder)
{
    const auto folder = ensureThemesFolder ? ensureThemesFolder (customThemeTemplate()) : juce::File();
    // Kept in a member because the dialog runs on after this method returns and needs its chooser
    // alive until then.
    chooser = std::make_unique<juce::FileChooser> ("Import Quarlow theme", folder, "*.json");
    // The callback may come after the editor has closed. The weak pointer has then expired along
    // with the controller's own pointer, and the check in the callback keeps it from touching
    // this.
    std::weak_ptr<bool> weak = alive;
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this, weak] (const juce::FileChooser& fc)
                          {
                              if (weak.expired())
                                  return;
                              importThemeFile (fc.getResult());
                          });
}

void AppearanceController::openThemesFolder (const std::function<juce::File (const juce::String&)>& ensureThemesFolder)
{
    // The template always holds the colours of the moment, whether or not the folder is new.
    if (! ensureThemesFolder)
        return;
    const auto folder = ensureThemesFolder (customThemeTemplate());
    // The folder function may not have managed to make the folder, so there may be nothing to
    // reveal.
    if (folder.isDirectory())
        folder.revealToUser();
}

void AppearanceController::themeChosen (const juce::String& id)
{
    // "untitled" is accepted without being looked up among the built-in themes; any other id that
    // is not found there becomes "dark".
    const bool known = id == "untitled" || (findBuiltInTheme (id) != nullptr);
    // The empty text leaves the stored themeJson untouched, so choosing another theme does not
    // erase the last imported one.
    storeThemeSelection (known ? id : juce::String ("dark"), {});
    applyTheme();
}

void AppearanceController::appearanceModeChosen (const juce::String& mode)
{
    // Anything but "light" and "dark" counts as "auto", the one mode in which
    // darkModeSettingChanged applies the theme again.
    state.mode = (mode == "light" || mode == "dark") ? mode : juce::String ("auto");
    setSetting ("appearanceMode", state.mode);
    if (settings != nullptr)
        settings->saveIfNeeded();
    if (panel != nullptr)
        panel->showAppearanceMode (state.mode);
    applyTheme();
}

void AppearanceController::brightnessChanged (float brightness)
{
    // A value of 0.3 is held at 0.1. The steps of a slider do not add up, because applyTheme
    // starts from the theme again each time.
    state.brightness = juce::jlimit (minBrightness, maxBrightness, brightness);
    storeAppearanceAdjustments();
    applyTheme();
}

void AppearanceController::contrastChanged (float contrast)
{
    state.contrast = juce::jlimit (minContrast, maxContrast, contrast);
    storeAppearanceAdjustments();
    applyTheme();
}

void AppearanceController::resetAdjustments()
{
    // 0 adds nothing to the lightness and 1 scales nothing, so applyAppearanceAdjustments returns
    // early and the theme shows its own colours.
    state.brightness = 0.0f;
    state.contrast = 1.0f;
    storeAppearanceAdjustments();
    applyTheme();
}

void AppearanceController::storeAppearanceAdjustments()
{
    setSetting ("appearanceBrightness", state.brightness);
    setSetting ("appearanceContrast", state.contrast);
    if (settings != nullptr)
        settings->saveIfNeeded();
    // Sent back even when the change came from the panel, so that it shows the clamped value and
    // not the one it sent.
    if (panel != nullptr)
        panel->showAdjustments (state.brightness, state.contrast);
}

void AppearanceController::storeThemeSelection (const juce::String& themeName, const juce::String& themeJson)
{
    state.themeName = themeName;
    setSetting ("themeName", themeName);
    // Empty text means there is nothing new to store, not that the stored theme should be cleared.
    if (themeJson.isNotEmpty())
        setSetting ("themeJson", themeJson);
    if (settings != nullptr)
        settings->saveIfNeeded();
    if (panel != nullptr)
        panel->showThemeName (themeName);
}

void AppearanceController::repaintInTheTokensColours()
{
    // Gives null when the editor uses a look-and-feel of another class, and then only the
    // component tree is refreshed. The colours are taken first so that the tree is refreshed with
    // the new ones.
    if (auto* lookAndFeel = dynamic_cast<LookAndFeel*> (&editor.getLookAndFeel()))
        lookAndFeel->takeColoursFromTokens();
    refreshThemedTree (content);
    // The window round the editor shows its ground where the host's scale leaves a strip.
    editor.getTopLevelComponent()->repaint();
}

void AppearanceController::refreshAfterApplication()
{
    repaintInTheTokensColours();
    // The tokens are shared: every other open editor takes over the state and re-colours its
    // labels, text editors and frames, or they keep the old theme's colours beside new surfaces.
    for (auto* other : std::vector<AppearanceController*> (openControllers()))
        if (other != this)
            other->follow (state);
}

// Neither applies nor stores anything: the shared tokens already hold the leader's colours.
// Calling applyTheme or refreshAfterApplication here would send the state back to the leader, and
// the editors would call each other without end.
void AppearanceController::follow (const AppearanceState& leader)
{
    state = leader;
    showStateOnPanel();
    repaintInTheTokensColours();
}

void AppearanceController::showStateOnPanel()
{
    if (panel == nullptr)
        return;
    panel->showThemeName (state.themeName);
    panel->showAppearanceMode (state.mode);
    panel->showAdjustments (state.brightness, state.contrast);
}

void AppearanceController::setSetting (const juce::String& key, const juce::var& value)
{
    // Without a store the value is dropped here, and the choice lasts only as long as the state
    // does.
    if (settings != nullptr)
        settings->setValue (key, value);
}

void AppearanceController::toast (const juce::String& text, int tone, int durationMs)
{
    // The tone arrives as a plain int and is cast back unchecked, so callers must pass a value of
    // Toast::Tone.
    tessik::widgets::Toast::show (editor, text, static_cast<tessik::widgets::Toast::Tone> (tone), durationMs);
}
} // namespace quarlow::ui
