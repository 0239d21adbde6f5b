#pragma once

#include "PresetDialogs.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/presets/ResourceLookup.h"
#include "ui/settings/RegularFileBytes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
class WorkflowActions;

// Loading, saving and naming presets from the editor, and its global, A/B and MANAGE menus. Every
// replacement of the current sound passes the unsaved-changes check first; no action replaces a
// file unasked or reports a failure as success. Message thread only.
class PresetActions
{
public:
    PresetActions (QuarlowAudioProcessor& processor, WorkflowActions& workflow, const presets::Catalogue& catalogue,
                   PresetDialogs& dialogs, presets::ResourceLookup resources);
    ~PresetActions();

    // Installed by the editor.
    std::function<bool()> isWarningSuppressed;   // the user ticked "Don't show again"
    std::function<void()> suppressWarning;       // remember that tick
    std::function<void()> onPresetsSaved;        // the browser rescans
    std::function<void()> onDisplayChanged;      // the header shows presetDisplay()
    std::function<void()> showBrowser, showHelp, showSettings, openMatrix;

    void requestPresetReplacement (std::function<void()> proceed);
    void loadPresetByIndex (int position);
    void loadInitPreset();
    void confirmLoadInitPreset();
    void loadPresetFromFile();
    void readPresetFile (const juce::File& file);
    void saveCurrentPreset (bool saveAs);
    void savePresetAsThen (std::function<void()> then);
    void promptPresetName (const juce::String& initialName, std::function<void (juce::String)> accept);
    void syncCatalogueIndex (const juce::String& key);
    juce::String presetDisplayName (const juce::String& key) const;
    void onBrowserPresetLoaded (const juce::String& key);

    struct Display
    {
        int position = 1;
        int count = 1;
        juce::String name;
    };
    Display presetDisplay() const;
    void refreshPresetDisplay();
    int getNavigatorIndex() const noexcept { return navigatorIndex; }

    juce::PopupMenu buildGlobalMenu (bool matrixShowing);
    juce::PopupMenu buildCompareMenu();
    juce::PopupMenu buildManageMenu();

private:
    void loadPresetAtPosition (int position);
    void saveAfterCheck (const juce::String& name, std::function<void()> onSaved);
    void runIfResult (bool result);
    void rememberPresetFile (const juce::File& file, std::optional<FileIdentity> identity);
    bool writtenElsewhereSince (const juce::File& file) const;

    QuarlowAudioProcessor& processor;
    WorkflowActions& workflow;
    const presets::Catalogue& catalogue;
    PresetDialogs& dialogs;
    presets::ResourceLookup resources;
    int navigatorIndex = 1;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetActions)
    JUCE_DECLARE_NON_COPYABLE (PresetActions)
};
} // namespace quarlow::ui
