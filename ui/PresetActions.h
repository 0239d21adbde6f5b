#pragma once

#include "PresetDialogs.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/presets/ResourceLookup.h"
#include "ui/settings/RegularFileBytes.h"
#include "ui/views/SlicedWork.h"
#include "ui/views/UserPresetLibrary.h"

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
    // The user list's scan takes its slices on the clock's frames.
    PresetActions (QuarlowAudioProcessor& processor, WorkflowActions& workflow, const presets::Catalogue& catalogue,
                   PresetDialogs& dialogs, presets::ResourceLookup resources,
                   tessik::widgets::FrameClock& clock = tessik::widgets::FrameClock::shared());
    ~PresetActions();

    // Installed by the editor.
    std::function<bool()> isWarningSuppressed;   // the user ticked "Don't show again"
    std::function<void()> suppressWarning;       // remember that tick
    std::function<void()> onPresetsSaved;        // the browser rescans
    std::function<void()> onDisplayChanged;      // the header shows presetDisplay()
    std::function<void()> showBrowser, showHelp, showSettings, openMatrix;

    void requestPresetReplacement (std::function<void()> proceed);
    void loadPresetByIndex (int position);
    // The header's arrows: the next or previous preset (delta 1 or -1) of the list the current
    // sound came from, or the same one again at the list's end. A user preset steps through the
    // user presets in the browser's order as last scanned, passing over files that hold no sound;
    // one read from elsewhere belongs to no list and does not step.
    void stepPreset (int delta);
    void loadInitPreset();
    void confirmLoadInitPreset();
    void loadPresetFromFile();
    // True when the file's sound was loaded; otherwise the user is told.
    bool readPresetFile (const juce::File& file);
    void saveCurrentPreset (bool saveAs);
    void savePresetAsThen (std::function<void()> then);
    void promptPresetName (const juce::String& initialName, std::function<void (juce::String)> accept);
    void syncCatalogueIndex (const juce::String& key);
    juce::String presetDisplayName (const juce::String& key) const;
    void onBrowserPresetLoaded (const juce::String& key);

    // What the header shows: the name and the sound's place in its list. The factory list has no
    // label; a user preset counts in the user list ("USER"), and has no number there when its
    // file lies elsewhere (position 0). canStep: the arrows have a list to step through.
    // The user list is scanned again, in slices, when the folder has changed since its last scan
    // (or a save went through a link): until a scan lists the preset's file, it shows no number
    // and cannot step, and says how far the scan has come (progress); the scan's end shows the
    // display again (onDisplayChanged) with the place filled in.
    struct Display
    {
        int position = 1;
        int count = 1;
        juce::String name;
        juce::String list;
        bool canStep = true;
        juce::String progress; // "READING 42%" while the user folder is read for the place
    };
    Display presetDisplay();
    void refreshPresetDisplay();
    int getNavigatorIndex() const noexcept { return navigatorIndex; }

    juce::PopupMenu buildGlobalMenu (bool matrixShowing);
    juce::PopupMenu buildCompareMenu();
    juce::PopupMenu buildManageMenu();

private:
    void loadPresetAtPosition (int position);
    // The place of the user preset file in the user list as last scanned, from 0; -1 when not listed.
    int userListIndexOf (const juce::String& path) const;
    // Starts a scan of the user folder when none runs and the folder changed since the last.
    void keepUserListCurrent();
    bool continueUserScan (double budgetMs);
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
    views::UserPresetLibrary userPresets;
    views::SlicedWork userScan;
    bool userListOutdated = false;
    std::optional<int> readingShown; // the per cent the last display said the scan had reached

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetActions)
    JUCE_DECLARE_NON_COPYABLE (PresetActions)
};
} // namespace quarlow::ui
