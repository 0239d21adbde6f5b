/*
 * Loads, steps through and saves presets for the editor. A load from here first passes
 * requestPresetReplacement; then the preset's XML goes to the processor, and on success the name,
 * source and place are set and the header is asked to redraw. The source text, "factory:" with a
 * key or "user:" with a path, decides which list the arrows step through. Answers from dialogs
 * arrive in callbacks that hold weak references, so one that outlives this object does nothing.
 * The user list is filled by a scan cut into time slices, which the display, the arrows or a
 * failed step may start.
 */
#include "PresetActions.h"

#include "processor/presets/FactoryPresetFiles.h"
#include "processor/QuarlowAudioProcessor.h"
#include "DisplayText.h"
#include "ui/settings/SettingsFileAccess.h"
#include "ui/views/PresetLoadFailure.h"
#include "ui/views/PresetXmlSource.h"
#include "ui/views/UserPresetFiles.h"
#include "ui/views/UserScanProgress.h"
#include "WorkflowActions.h"

namespace quarlow::ui
{
namespace
{
using Tone = tessik::widgets::Toast::Tone;
constexpr const char* initPresetKey = "init_clean.xml";
} // namespace

// userPresets is declared before userScan, so the list that the slices fill is built first and
// outlives the scan object. The scan's callbacks can therefore hold this directly.
PresetActions::PresetActions (QuarlowAudioProcessor& p, WorkflowActions& w, const presets::Catalogue& c, PresetDialogs& d,
                              presets::ResourceLookup r, tessik::widgets::FrameClock& clock)
    : processor (p), workflow (w), catalogue (c), dialogs (d), resources (std::move (r)),
      userPresets (WorkflowActions::userPresetFolder()),
      userScan ([this] (double budgetMs) { return continueUserScan (budgetMs); }, [this] { refreshPresetDisplay(); }, clock)
{
}

PresetActions::~PresetActions() = default;

//==============================================================================
void PresetActions::requestPresetReplacement (std::function<void()> proceed)
{
    if (! proceed)
        return;
    // A clean sound, or a warning turned off, lets proceed run within this call. Otherwise it
    // waits for the dialog's answer, so a caller must put all that depends on the replacement into
    // proceed and not after the call.
    if (! processor.presetDirty.load() || (isWarningSuppressed && isWarningSuppressed()))
    {
        proceed();
        return;
    }

    auto name = displayableName (processor.getPresetName());
    if (name.isEmpty())
        name = "current preset";
    juce::WeakReference<PresetActions> weak (this);

    tessik::widgets::ConfirmDialog::Config config;
    config.title = "Unsaved changes";
    config.message = "Unsaved changes to \"" + name + "\" will be lost.";
    config.confirmLabel = "Discard";
    config.alternativeLabel = "Save As";
    config.cancelLabel = "Cancel";
    config.kind = tessik::widgets::ConfirmDialog::destructiveKind;
    config.checkboxText = "Don't show again";
    config.checkboxInitiallyOn = false;
    config.onCheckboxResult = [weak] (bool ticked)
    {
        if (auto* self = weak.get(); self != nullptr && ticked && self->suppressWarning)
            self->suppressWarning();
    };
    dialogs.confirm (
        std::move (config),
        [weak, proceed]
        {
            if (weak != nullptr)
                proceed();
        },
        [weak, proceed]
        {
            // Save As hands proceed on as the follow-up of the save. A save that fails returns
            // before its follow-up, so the unsaved sound is not replaced.
            if (auto* self = weak.get())
                self->savePresetAsThen (proceed);
        });
}

void PresetActions::loadPresetByIndex (int position)
{
    const int n = catalogue.getTotalPresetCount();
    if (n <= 0)
        return;
    // Clamps and does not wrap: with 200 presets, a step to 201 loads 200 again and a step to 0
    // loads 1 again.
    position = juce::jlimit (1, n, position);
    juce::WeakReference<PresetActions> weak (this);
    requestPresetReplacement ([weak, position]
                              {
                                  if (auto* self = weak.get())
                                      self->loadPresetAtPosition (position);
                              });
}

void PresetActions::stepPreset (int delta)
{
    const auto source = processor.getPresetSource();
    // Any sound not read from a user file, one with an empty source included, steps from the
    // navigator's place in the factory list.
    if (! source.startsWith ("user:"))
    {
        loadPresetByIndex (navigatorIndex + delta);
        return;
    }
    // Steps through the list of the last finished scan: reading the whole folder again on every
    // press held the window for a tenth of a second with thousands of presets. A folder changed
    // since is scanned again, at once when it is small, else over the next frames; until the
    // first scan of a large folder has finished there is no list and a press does nothing.
    keepUserListCurrent();
    // The source holds the full path after its prefix: "user:/p/Bass.xml" is looked up as
    // "/p/Bass.xml".
    const int here = userListIndexOf (source.fromFirstOccurrenceOf ("user:", false, false));
    // A delta of 0 must not reach the loop below, which would stand still for ever on an entry
    // that is not available.
    if (here < 0 || delta == 0)
        return;
    // At either end the arrow loads the preset it stands on again, as it does in the factory list.
    const auto& entries = userPresets.entries();
    // From entry 4 with delta 1, where 5 is not available and 6 is, target becomes 6. If nothing
    // further on is available, it stays 4.
    int target = here;
    for (int i = here + delta; i >= 0 && i < (int) entries.size(); i += delta)
        if (entries[(size_t) i].available)
        {
            target = i;
            break;
        }
    // The file is kept by value, not its index: the list may be scanned again while the
    // unsaved-changes question is open, and the entries may then have moved.
    const juce::File file (entries[(size_t) target].xml);
    juce::WeakReference<PresetActions> weak (this);
    requestPresetReplacement ([weak, file]
                              {
                                  // A file gone since the list was made is told as any load
                                  // that fails; the scan its folder's change starts drops it.
                                  if (auto* self = weak.get(); self != nullptr && ! self->readPresetFile (file))
                                      self->keepUserListCurrent();
                              });
}

// Compares the path text exactly, case included, so the path must be spelled as the scan spelled
// it. Another spelling of the same file counts as not listed.
int PresetActions::userListIndexOf (const juce::String& path) const
{
    const auto& entries = userPresets.entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].xml == path)
            return (int) i;
    return -1;
}

void PresetActions::loadPresetAtPosition (int position)
{
    const auto entries = catalogue.getAllPresets();
    // Positions count from 1 and the vector from 0, so both ends are checked before position - 1
    // is used as an index.
    if (position < 1 || position > (int) entries.size())
        return;
    const auto& entry = *entries[(size_t) position - 1];

    if (! entry.available)
    {
        // The sound stays; the header shows the place, and the user learns why nothing loaded.
        navigatorIndex = position;
        // The empty name makes presetDisplay fall back to the catalogue entry at navigatorIndex,
        // so the header names the preset that could not be loaded. The empty source keeps the
        // arrows on the factory list.
        processor.setPresetNameAndSource ({}, {});
        refreshPresetDisplay();
        dialogs.toast (views::unavailablePresetMessage, Tone::warning);
        return;
    }

    const auto xml = presets::loadFactoryPresetXml (entry.xml, resources);
    // The pattern lock is read at the moment of loading, not when the question was put. Place,
    // name and source change only after applyPresetXml succeeds, so a failure leaves the header as
    // it was. In the message below, xml is null when nothing could be read and set when the
    // processor refused it.
    if (xml == nullptr || ! processor.applyPresetXml (*xml, processor.patternLock.load()))
    {
        dialogs.toast (views::presetLoadFailureMessage (xml.get()), Tone::warning);
        return;
    }
    navigatorIndex = position;
    processor.setPresetNameAndSource (entry.displayName, "factory:" + entry.xml);
    refreshPresetDisplay();
}

void PresetActions::loadInitPreset()
{
    juce::WeakReference<PresetActions> weak (this);
    requestPresetReplacement ([weak]
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        auto& sound = self->processor;
        // applyPresetXml can be told to respect the pattern lock, while the processor's own
        // loadInitPreset takes no such argument. With the lock on, the init preset is therefore
        // read as a factory file, and its name and source are set here.
        if (sound.patternLock.load())
        {
            const auto xml = presets::loadFactoryPresetXml (initPresetKey, self->resources);
            if (xml != nullptr && sound.applyPresetXml (*xml, true))
                sound.setPresetNameAndSource (self->presetDisplayName (initPresetKey), juce::String ("factory:") + initPresetKey);
            else
                self->dialogs.toast (views::presetLoadFailureMessage (xml.get()), Tone::warning);
        }
        else if (! sound.loadInitPreset())
        {
            // No XML was read on this path, so there is none to give to the message.
            self->dialogs.toast (views::presetLoadFailureMessage (nullptr), Tone::warning);
        }
        self->syncCatalogueIndex (initPresetKey);
        self->refreshPresetDisplay();
    });
}

void PresetActions::confirmLoadInitPreset()
{
    // An edited sound gets the unsaved-changes question instead, unless the musician turned that
    // one off: then this question stands, as it does for a clean sound with less to lose.
    if (processor.presetDirty.load() && ! (isWarningSuppressed && isWarningSuppressed()))
    {
        loadInitPreset();
        return;
    }
    tessik::widgets::ConfirmDialog::Config config;
    config.title = "Load init preset?";
    config.message = "This replaces the current preset and starts a fresh undo history.";
    config.confirmLabel = "Load Init";
    config.cancelLabel = "Cancel";
    config.kind = tessik::widgets::ConfirmDialog::destructiveKind;
    juce::WeakReference<PresetActions> weak (this);
    dialogs.confirm (std::move (config),
                     [weak]
                     {
                         // If the sound is still clean or the warning is off,
                         // requestPresetReplacement goes straight on and no second question
                         // follows.
                         if (auto* self = weak.get())
                             self->loadInitPreset();
                     },
                     {});
}

void PresetActions::loadPresetFromFile()
{
    juce::WeakReference<PresetActions> weak (this);
    // The question about unsaved changes comes before the chooser opens. Once a file is picked,
    // readPresetFile replaces the sound without asking again.
    requestPresetReplacement ([weak]
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        const auto folder = WorkflowActions::userPresetFolder();
        // Made first, so that the chooser has a folder to open in before any preset was saved.
        folder.createDirectory();
        self->dialogs.choosePresetFile (folder, [weak] (juce::File file)
                                        {
                                            if (auto* s = weak.get())
                                                s->readPresetFile (file);
                                        });
    });
}

// Does not ask about unsaved changes itself: stepPreset and loadPresetFromFile call it from inside
// requestPresetReplacement, and a new caller must do the same.
bool PresetActions::readPresetFile (const juce::File& file)
{
    // The empty File of a cancelled choice ends here without a toast, since nothing failed.
    if (file == juce::File())
        return false;
    // Known before the read: a write landing in between makes the next save ask, never the reverse.
    const auto identity = settings_file::identityOf (file);
    const auto xml = views::readUserPresetFileXml (file);
    if (xml == nullptr || ! processor.applyPresetXml (*xml, processor.patternLock.load()))
    {
        dialogs.toast (views::presetLoadFailureMessage (xml.get()), Tone::warning);
        return false;
    }
    // The full path goes into the source because userListIndexOf and saveAfterCheck later compare
    // against it.
    processor.setPresetNameAndSource (views::userPresetName (file, *xml), "user:" + file.getFullPathName());
    rememberPresetFile (file, identity);
    refreshPresetDisplay();
    return true;
}

void PresetActions::rememberPresetFile (const juce::File& file, std::optional<FileIdentity> identity)
{
    // Kept by the processor: the editor may close and open again before the next save.
    processor.knownPresetFile.reset();
    // Without an identity the record stays empty, where it would otherwise still describe the file
    // loaded before.
    if (identity.has_value())
        processor.knownPresetFile = KnownPresetFile { file.getFullPathName(), *identity };
}

bool PresetActions::writtenElsewhereSince (const juce::File& file) const
{
    // A file no editor of this instance loaded or saved (a sound the host brought back) is taken
    // as it is.
    const auto& known = processor.knownPresetFile;
    if (! known.has_value() || known->path != file.getFullPathName())
        return false;
    // An identity that cannot be read now is an empty optional, which differs from the stored one.
    // Such a file counts as written elsewhere, and the save asks first.
    return settings_file::identityOf (file) != std::optional<FileIdentity> (known->identity);
}

//==============================================================================
void PresetActions::saveAfterCheck (const juce::String& name, std::function<void()> onSaved)
{
    juce::WeakReference<PresetActions> weak (this);
    // The save is held in a closure because it runs either at once or later, from the Replace
    // answer. onSaved is reached only when saveUserPreset succeeded.
    auto save = [weak, name, onSaved]
    {
        auto* self = weak.get();
        if (self == nullptr)
            return;
        // Why, and where: a toast has no room for that.
        if (const auto saved = self->workflow.saveUserPreset (name); ! saved)
        {
            self->dialogs.inform (presetSaveFailureTitle(), describePresetSaveFailure (*saved.failure));
            return;
        }
        // The identity is taken after the write. One taken before would differ from the file's new
        // state, and the next plain save would ask about this instance's own work.
        if (const auto saved = WorkflowActions::userPresetFileFor (name))
            self->rememberPresetFile (*saved, settings_file::identityOf (*saved));
        // Saved through a link, the file lies elsewhere and the folder's stamp stays.
        self->userListOutdated = true;
        if (self->onPresetsSaved)
            self->onPresetsSaved();
        // When the header then asks for presetDisplay, keepUserListCurrent sees the flag set above
        // and starts the scan that lists the saved file.
        self->refreshPresetDisplay();
        if (onSaved)
            onSaved();
    };

    // Saving the current preset under its own name over its own file is what saving means; any
    // other preset in the way is asked for, by the name it shows. Names that clean to one file
    // ("Bass?", "Bass!") are other presets too, and so is its own file once another editor or
    // program wrote it after this one loaded or saved it.
    const auto file = WorkflowActions::userPresetFileFor (name);
    // Source, name and identity must all match. A factory sound never does, as its source starts
    // with "factory:", so saving it over an existing user file asks first.
    const bool ownPreset = file.has_value() && processor.getPresetSource() == "user:" + file->getFullPathName()
                           && processor.getPresetName() == name && ! writtenElsewhereSince (*file);
    // A name that gives no file skips the question and goes on to the save, which shows any
    // failure with its cause.
    if (file.has_value() && file->exists() && ! ownPreset)
    {
        // A file that cannot be read as a preset still gets the question, under its bare file
        // name.
        const auto existing = views::readUserPresetFileXml (*file);
        const auto existingName = existing != nullptr ? views::userPresetName (*file, *existing) : file->getFileNameWithoutExtension();
        tessik::widgets::ConfirmDialog::Config config;
        config.title = "Replace preset?";
        config.message = "A preset named \"" + displayableName (existingName) + "\" already exists.";
        config.confirmLabel = "Replace";
        config.cancelLabel = "Cancel";
        config.kind = tessik::widgets::ConfirmDialog::destructiveKind;
        dialogs.confirm (std::move (config), std::move (save), {});
        // Must stay: save has been moved into the dialog, and going on would run it without
        // waiting for the answer.
        return;
    }
    save();
}

void PresetActions::saveCurrentPreset (bool saveAs)
{
    WorkflowActions::userPresetFolder().createDirectory();
    auto name = processor.getPresetName();
    // A sound may have no name, for instance after a step to an unavailable factory preset.
    // "untitled" then serves as the name to save under or as the prompt's first text.
    if (name.isEmpty())
        name = "untitled";
    if (! saveAs)
    {
        // No follow-up is passed, so a plain save that succeeds refreshes the header but shows no
        // toast.
        saveAfterCheck (name, {});
        return;
    }
    juce::WeakReference<PresetActions> weak (this);
    promptPresetName (name, [weak] (juce::String entered)
                      {
                          if (auto* self = weak.get())
                              self->saveAfterCheck (entered, {});
                      });
}

void PresetActions::savePresetAsThen (std::function<void()> then)
{
    WorkflowActions::userPresetFolder().createDirectory();
    auto name = processor.getPresetName();
    if (name.isEmpty())
        name = "untitled";
    juce::WeakReference<PresetActions> weak (this);
    promptPresetName (name, [weak, then] (juce::String entered)
                      {
                          auto* self = weak.get();
                          if (self == nullptr)
                              return;
                          // The save may have to wait for the Replace question, so the toast and
                          // then are passed along as its follow-up. Run after this call, they
                          // could come before anything was written.
                          self->saveAfterCheck (entered, [weak, entered, then]
                                                {
                                                    if (auto* s = weak.get())
                                                        s->dialogs.toast ("Preset saved: " + displayableName (entered), Tone::success);
                                                    if (then && weak != nullptr)
                                                        then();
                                                });
                      });
}

// Only asks for the name. Whether it clashes with an existing file is settled in saveAfterCheck,
// to which both callers here pass the text.
void PresetActions::promptPresetName (const juce::String& initialName, std::function<void (juce::String)> accept)
{
    tessik::widgets::NamePromptDialog::Config config;
    config.title = "Save preset";
    config.message = "Name your preset";
    config.initialText = initialName;
    config.confirmLabel = "Save";
    config.cancelLabel = "Cancel";
    config.panelTitle = "Save preset dialog";
    dialogs.promptName (std::move (config), std::move (accept));
}

//==============================================================================
void PresetActions::syncCatalogueIndex (const juce::String& key)
{
    // Counted up before each comparison, so the first entry is place 1. A key that is not in the
    // catalogue leaves the navigator where it was.
    int position = 0;
    for (const auto* entry : catalogue.getAllPresets())
    {
        ++position;
        if (entry->xml == key)
        {
            navigatorIndex = position;
            return;
        }
    }
}

juce::String PresetActions::presetDisplayName (const juce::String& key) const
{
    // A file key whose XML cannot be read falls through to the catalogue lookup, and a key found
    // in neither gives an empty name.
    if (presets::keyNamesPresetFile (key))
        if (const auto xml = views::readUserPresetFileXml (juce::File (key)))
            return views::userPresetName (juce::File (key), *xml);
    if (const auto* entry = catalogue.findByXml (key))
        return entry->displayName;
    return {};
}

// Applies no XML: it brings the name, source, place and file record in line with the sound that
// key names. For a user file the navigator keeps its last factory place, to which stepping returns
// once a sound without a "user:" source is current.
void PresetActions::onBrowserPresetLoaded (const juce::String& key)
{
    const bool userFile = presets::keyNamesPresetFile (key);
    if (! userFile)
        syncCatalogueIndex (key);
    processor.setPresetNameAndSource (presetDisplayName (key), (userFile ? "user:" : "factory:") + key);
    if (userFile)
        rememberPresetFile (juce::File (key), settings_file::identityOf (juce::File (key)));
    refreshPresetDisplay();
}

// More than a query: it resets readingShown and, for a user preset, may start a scan of the
// folder. The factory values are filled in first and overwritten when the source is a user file.
PresetActions::Display PresetActions::presetDisplay()
{
    Display display;
    // An empty catalogue shows as 1 of 1, not as 0.
    display.position = std::max (1, navigatorIndex);
    display.count = std::max (1, catalogue.getTotalPresetCount());
    // Set again below only when progress is shown, which tells continueUserScan whether to redraw.
    // If the header shows 42 per cent, slices that still give 42 redraw nothing; the first that
    // gives 43 does, and 43 is stored here.
    readingShown.reset();
    if (const auto source = processor.getPresetSource(); source.startsWith ("user:"))
    {
        // Not the factory place the navigator last had: the user list's, or none.
        display.list = "USER";
        keepUserListCurrent();
        const auto path = source.fromFirstOccurrenceOf ("user:", false, false);
        // Turns an index from 0 into a place from 1: the first entry shows as 1, and a miss, -1,
        // as 0.
        display.position = userListIndexOf (path) + 1; // 0: not (yet) in the list
        display.count = (int) userPresets.entries().size();
        display.canStep = display.position > 0;
        // Progress is told only for a file that lies directly in the scanned folder. For one from
        // elsewhere, the end of the scan would bring no place.
        if (display.position == 0 && userPresets.isScanning() && juce::File (path).getParentDirectory() == userPresets.getFolder())
        {
            const auto progress = userPresets.scanProgress();
            display.progress = views::readingText (progress);
            readingShown = progress.percent();
        }
    }
    // Drawn in the header: a name written elsewhere may hold control characters.
    display.name = displayableName (processor.getPresetName());
    if (display.name.isEmpty())
    {
        const auto entries = catalogue.getAllPresets();
        if (navigatorIndex >= 1 && navigatorIndex <= (int) entries.size())
            display.name = entries[(size_t) navigatorIndex - 1]->displayName;
    }
    // Added after the fallback above, so an edited sound without a name of its own is marked too.
    if (processor.presetDirty.load() && display.name.isNotEmpty())
        display.name << " *";
    return display;
}

void PresetActions::keepUserListCurrent()
{
    // One scan at a time: a change during it shows when it ends, and the display it then asks
    // for starts the next.
    if (userPresets.isScanning() || ! (userListOutdated || userPresets.folderChangedSinceScan()))
        return;
    // Cleared before the scan and not at its end: a save made while it runs sets the flag anew,
    // and that leads to another scan. Clearing it afterwards would lose that save.
    userListOutdated = false;
    // Must come before run, whose slices call continueScan on the scan begun here.
    userPresets.beginScan();
    userScan.run();
}

bool PresetActions::continueUserScan (double budgetMs)
{
    // The end of the scan needs no refresh here, because the second callback given to userScan in
    // the constructor does it.
    if (userPresets.continueScan (budgetMs))
        return true;
    // The header says how far the first read has come, once per per cent.
    if (readingShown.has_value() && *readingShown != userPresets.scanProgress().percent())
        refreshPresetDisplay();
    return false;
}

void PresetActions::refreshPresetDisplay()
{
    if (onDisplayChanged)
        onDisplayChanged();
}

// For menu actions that return whether the header must be drawn again; false leaves it alone.
void PresetActions::runIfResult (bool result)
{
    if (result)
        refreshPresetDisplay();
}

//==============================================================================
juce::PopupMenu PresetActions::buildGlobalMenu (bool matrixShowing)
{
    juce::WeakReference<PresetActions> weak (this);
    // An item's action runs after this method has returned the menu, so it finds the object
    // through the weak reference at the moment it is chosen.
    auto act = [weak] (std::function<bool (PresetActions&)> action)
    {
        return [weak, action]
        {
            if (auto* self = weak.get())
                self->runIfResult (action (*self));
        };
    };
    // Takes a pointer to a callback member and not the callback itself. The member is read when
    // the item is chosen, so one installed after the menu was built still works, and an empty one
    // does nothing.
    auto call = [weak] (std::function<void()> PresetActions::*member)
    {
        return [weak, member]
        {
            if (auto* self = weak.get(); self != nullptr && self->*member)
                (self->*member)();
        };
    };

    juce::PopupMenu menu;
    // What is enabled is decided while the menu is built, so it has to be built anew each time it
    // opens or Undo and Redo would show an old state.
    menu.addItem ("Undo", workflow.canUndo(), false, act ([] (PresetActions& s) { return s.workflow.undo(); }));
    menu.addItem ("Redo", workflow.canRedo(), false, act ([] (PresetActions& s) { return s.workflow.redo(); }));
    menu.addSeparator();
    menu.addItem (matrixShowing ? "Matrix open" : "Open matrix", ! matrixShowing, false, call (&PresetActions::openMatrix));
    menu.addItem ("Help", true, false, call (&PresetActions::showHelp));
    menu.addSeparator();
    // The escaped bytes are the UTF-8 form of the ellipsis. CharPointer_UTF8 is needed because
    // juce::String expects plain ASCII from a char literal.
    menu.addItem (juce::String (juce::CharPointer_UTF8 ("Settings\xe2\x80\xa6")), true, false, call (&PresetActions::showSettings));
    return menu;
}

juce::PopupMenu PresetActions::buildCompareMenu()
{
    juce::WeakReference<PresetActions> weak (this);
    auto act = [weak] (std::function<bool (WorkflowActions&)> action)
    {
        return [weak, action]
        {
            if (auto* self = weak.get())
                self->runIfResult (action (self->workflow));
        };
    };

    juce::PopupMenu menu;
    // The flag picks the snapshot, true for A and false for B, in capturing, recalling and asking
    // whether one exists. The two captures return false, so they do not redraw the header.
    menu.addItem ("Capture A", true, false, act ([] (WorkflowActions& w) { w.captureSnapshot (true); return false; }));
    menu.addItem ("Capture B", true, false, act ([] (WorkflowActions& w) { w.captureSnapshot (false); return false; }));
    menu.addItem ("Recall A", workflow.hasSnapshot (true), false, act ([] (WorkflowActions& w) { return w.recallSnapshot (true); }));
    menu.addItem ("Recall B", workflow.hasSnapshot (false), false, act ([] (WorkflowActions& w) { return w.recallSnapshot (false); }));
    juce::PopupMenu morph;
    // "25%" passes 0.25 to morphSnapshots. The amount is captured with an initialiser because
    // C++17 lambdas cannot capture a structured binding by its name. Without both snapshots the
    // three items are greyed out.
    for (const auto& [text, amount] : { std::pair<const char*, float> { "25%", 0.25f }, { "50%", 0.5f }, { "75%", 0.75f } })
        morph.addItem (text, workflow.hasBothSnapshots(), false, act ([amount = amount] (WorkflowActions& w) { return w.morphSnapshots (amount); }));
    menu.addSubMenu ("Morph A to B", morph);
    return menu;
}

juce::PopupMenu PresetActions::buildManageMenu()
{
    juce::WeakReference<PresetActions> weak (this);
    // Unlike act in the other two menus, this one does not refresh the header. The load and save
    // methods do so themselves, and the randomise items call runIfResult.
    auto act = [weak] (std::function<void (PresetActions&)> action)
    {
        return [weak, action]
        {
            if (auto* self = weak.get())
                action (*self);
        };
    };

    juce::PopupMenu menu;
    menu.addItem ("Browse presets", act ([] (PresetActions& s) { if (s.showBrowser) s.showBrowser(); }));
    // Goes through the confirming method, so that even a clean sound is not replaced by a single
    // click.
    menu.addItem ("Load init preset...", act ([] (PresetActions& s) { s.confirmLoadInitPreset(); }));
    juce::PopupMenu randomise;
    randomise.addSectionHeader ("Undoable changes");
    // The first text of each pair is the label, the second what randomiseSection receives:
    // "Filter" on the menu passes "filter". The latter is copied into the action as a
    // juce::String.
    for (const auto& [text, section] : { std::pair<const char*, const char*> { "Oscillators", "osc" },
                                         { "Filter", "filter" },
                                         { "Drive", "drive" },
                                         { "Movement", "movement" },
                                         { "Full preset", "full" } })
        randomise.addItem (text, act ([section = juce::String (section)] (PresetActions& s)
                                      { s.runIfResult (s.workflow.randomiseSection (section)); }));
    menu.addSubMenu ("Randomise", randomise);
    menu.addSeparator();
    menu.addItem ("Save preset", act ([] (PresetActions& s) { s.saveCurrentPreset (false); }));
    menu.addItem ("Save preset as...", act ([] (PresetActions& s) { s.saveCurrentPreset (true); }));
    menu.addItem ("Load preset from file...", act ([] (PresetActions& s) { s.loadPresetFromFile(); }));
    menu.addSeparator();
    menu.addItem ("Reveal user preset folder", act ([] (PresetActions& s) { s.workflow.revealUserPresetFolder(); }));
    return menu;
}
} // namespace quarlow::ui
