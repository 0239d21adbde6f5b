// The editor's preset operations and menus: each forwards to the preset actions, which hold the
// behaviour and are tested without a window.
#include "Editor.h"

#include "Header.h"
#include "PresetActions.h"
#include "processor/presets/EmbeddedResources.h"
#include "processor/QuarlowAudioProcessor.h"
#include "widgets/StatusFooter.h"
#include "WorkflowActions.h"

namespace quarlow::ui
{
// The order matters: the preset actions are constructed from the workflow and the dialogs, so both
// must exist first. The header must exist too, since its callbacks are set here and the closing
// refresh writes to it.
void Editor::setUpPresetActions()
{
    workflow = std::make_unique<WorkflowActions> (processor);
    presetDialogs = std::make_unique<WidgetPresetDialogs> (content, *this);
    presetActions = std::make_unique<PresetActions> (processor, *workflow, presetCatalogue, *presetDialogs,
                                                     &quarlow::resources::getNamedResource);
    // Without a settings file the warning counts as not suppressed, so unsaved changes are still
    // asked about.
    presetActions->isWarningSuppressed = [this] { return settings != nullptr && settings->getBoolValue ("suppressUnsavedChangesWarning", false); };
    presetActions->suppressWarning = [this] { storeValue ("suppressUnsavedChangesWarning", true); };
    presetActions->onDisplayChanged = [this] { refreshPresetDisplay(); };
    presetActions->onPresetsSaved = [this] { browser->refreshPresets(); };
    presetActions->showBrowser = [this] { showOverlay (overlayBrowser); };
    presetActions->showHelp = [this] { showOverlay (overlayHelp); };
    presetActions->showSettings = [this] { showOverlay (overlaySettings); };
    // Changing the page leaves an open overlay up, so it is closed first; otherwise the matrix
    // would appear behind it.
    presetActions->openMatrix = [this]
    {
        closeSidePanel();
        showPage (pageMatrix);
    };

    header->onPrevious = [this] { presetActions->stepPreset (-1); };
    header->onNext = [this] { presetActions->stepPreset (1); };
    header->onBrowse = [this] { showOverlay (overlayBrowser); };
    header->onMenu = [this] { showGlobalMenu(); };
    header->onCompare = [this] (juce::Component& anchor) { showCompareMenu (anchor); };
    header->onManage = [this] (juce::Component& anchor) { showPresetActionsMenu (anchor); };
    header->getNavigator().setOnMenuRequested ([this] (juce::Component& anchor) { showPresetActionsMenu (anchor); });
    // A name typed over the navigator's becomes the sound's own: the header keeps showing it, and
    // saves and the host's state take it.
    header->getNavigator().onRename = [this] (juce::String name)
    {
        // The name goes to the processor first because the refresh reads it back from there. The
        // refresh also records it as last shown, so the next tick does not take it for a change by
        // the host.
        processor.setPresetName (name);
        refreshPresetDisplay();
    };
    // Strips the prefix, so "factory:abc" gives "abc"; a source without the prefix gives an empty
    // key.
    presetActions->syncCatalogueIndex (processor.getPresetSource().fromFirstOccurrenceOf ("factory:", false, false));
    refreshPresetDisplay();
}

void Editor::requestPresetReplacement (std::function<void()> proceed) { presetActions->requestPresetReplacement (std::move (proceed)); }
void Editor::loadPresetByIndex (int position) { presetActions->loadPresetByIndex (position); }
void Editor::loadInitPreset() { presetActions->loadInitPreset(); }
void Editor::confirmLoadInitPreset() { presetActions->confirmLoadInitPreset(); }
void Editor::loadPresetFromFile() { presetActions->loadPresetFromFile(); }
void Editor::saveCurrentPreset (bool saveAs) { presetActions->saveCurrentPreset (saveAs); }
void Editor::onBrowserPresetLoaded (const juce::String& key) { presetActions->onBrowserPresetLoaded (key); }

// Redraws the header from the processor and the preset actions, and records what was shown for
// refreshPresetDisplayIfChanged to compare with. Name and source are read before drawing, so a
// change that arrives meanwhile still differs at the next check.
void Editor::refreshPresetDisplay()
{
    lastPresetName = processor.getPresetName();
    lastPresetSource = processor.getPresetSource();
    const auto display = presetActions->presetDisplay();
    header->setPresetPlace (display.list, display.position, display.count, display.canStep, display.progress);
    header->setPresetName (display.name);
    lastPresetDirty = processor.presetDirty.load();
    if (browser != nullptr)
        browser->refreshLoadedPreset();
}

void Editor::refreshPresetDisplayIfChanged()
{
    // Besides the editor's own loads, the host replaces the sound and its name: a program change,
    // a state load. A factory preset loaded that way also moves the navigator to its place.
    const auto source = processor.getPresetSource();
    // The source is compared as well as the name, since two presets can share a name.
    const bool renamed = source != lastPresetSource || processor.getPresetName() != lastPresetName;
    // An edit that only sets the dirty flag gets past this return with renamed false: the header
    // is refreshed and the navigator keeps its place.
    if (! renamed && processor.presetDirty.load() == lastPresetDirty)
        return;
    // Going from "factory:a" to "factory:b" moves the navigator to b. A new name on the same
    // source, or a source of another kind, leaves its place alone.
    if (source != lastPresetSource && source.startsWith ("factory:"))
        presetActions->syncCatalogueIndex (source.fromFirstOccurrenceOf ("factory:", false, false));
    refreshPresetDisplay();
}

void Editor::showGlobalMenu()
{
    // The argument is true only while the matrix page is in view with no overlay over it. The menu
    // opens asynchronously, so this returns before anything is chosen.
    presetActions->buildGlobalMenu (activePage == pageMatrix && overlay == overlayNone)
        .showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

void Editor::showCompareMenu (juce::Component& anchor)
{
    presetActions->buildCompareMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor));
}

void Editor::showPresetActionsMenu (juce::Component& anchor)
{
    presetActions->buildManageMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor));
}
} // namespace quarlow::ui
