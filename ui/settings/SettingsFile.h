#pragma once

#include "RegularFileBytes.h"
#include "SettingsValues.h"
#include "SettingsWriteFailure.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace quarlow::ui
{
// The per-user preferences file that the standalone program and every plug-in instance share.
// Several writers (editors of one process, the standalone shell, other processes) save into the
// same file, so a save never writes this store's stale copy of a key it did not change: it
// re-reads the file under an inter-process lock, applies only the keys set or taken out here
// since the last load, and replaces the file atomically. Values are text ("1"/"0" for booleans, decimal numbers). Message thread only.
//
// What the user owns is never lost or taken over: a symbolic link is followed and its target
// written; a path that holds no regular file (a pipe would block every open) is read as empty and
// never written; a file this process may not write stays as it is; a damaged file gives what can
// be read of it and is kept beside itself as "<name>.damaged" before a save replaces it.
class SettingsStore : private juce::Timer
{
public:
    // A store on exactly this file, independent of the shared ones; openSettingsFile is the way
    // the program gets its store.
    explicit SettingsStore (const juce::File& file);
    ~SettingsStore() override; // saves what is still unsaved

    const juce::File& getFile() const noexcept { return file; }

    bool containsKey (const juce::String& key) const;
    juce::String getValue (const juce::String& key, const juce::String& defaultValue = {}) const;
    // Absent keys give the default; text that is no number reads as 0, as the framework's reads do.
    double getDoubleValue (const juce::String& key, double defaultValue = 0.0) const;
    int getIntValue (const juce::String& key, int defaultValue = 0) const;
    bool getBoolValue (const juce::String& key, bool defaultValue = false) const;

    // Marks the key changed only when its text differs from the stored one.
    void setValue (const juce::String& key, const juce::var& value);
    // Takes the key out; the next save takes it out of the file too, whatever another writer
    // stored there meanwhile. A key the store does not hold changes nothing.
    void removeValue (const juce::String& key);

    bool needsToBeSaved() const noexcept { return ! changedKeys.empty(); }

    // Writes when something changed. False when the write failed or the file is left alone; the
    // changes then stay pending and in effect, and the next save (or the delayed one) tries again.
    bool saveIfNeeded();

    // Why the last save failed, the first time it is asked after that failure: the user is told
    // once, not at each change or delayed save that fails the same way. A failure of another
    // reason, or one after a save that landed, is told again. Each such failure also writes one
    // log line when it happens. A path left alone (no regular file there) is logged as it is
    // read, not told: it is the user's way of keeping no settings (a link to /dev/null).
    std::optional<SettingsWriteFailure> takeUnreportedWriteFailure();

    // What this store holds that the file does not: its unsaved changes, and the failure that
    // stands with whether the user was told. The process's shared store hands them on when its
    // last handle goes, so that a change whose write failed stays in effect for the whole process
    // (a plug-in host's session), not only while some editor is open.
    struct Unsaved
    {
        std::vector<std::pair<juce::String, std::optional<juce::String>>> changes; // no value: taken out
        std::optional<SettingsWriteFailure> writeFailure;
        bool writeFailureReported = false;
    };
    // Takes them out of the store, which has nothing left to save then.
    Unsaved handOverUnsaved();
    // Puts them over what the store read, as changes of its own: they stay pending, and the
    // delayed save tries them. A failure the user was told of is not told again.
    void takeOverUnsaved (Unsaved unsaved);

    // Milliseconds after the last unsaved change at which the store saves by itself.
    static constexpr int autoSaveDelayMs = 3000;
    // Far past any real settings file; a larger one is not read into memory.
    static constexpr juce::int64 maxFileBytes = 256 * 1024 * 1024;

private:
    void timerCallback() override;
    bool writeMerged();
    bool writeValues (const juce::File& target, const SettingsValues& toWrite, const juce::MemoryBlock* damagedBytes);
    struct Reading;
    Reading readFile();
    // Logs a failure and keeps it to be told, unless it is the one that already stands.
    void noteWriteFailure (const SettingsWriteFailure& failure);

    juce::File file;
    SettingsValues values;
    std::set<juce::String> changedKeys;
    // The file as this store last read it whole or wrote it: while it stands so, nobody else has
    // written since, and a save need not read it again.
    std::optional<FileIdentity> knownFile;
    bool leftAloneLogged = false;
    // The failure that stands since the last save that landed, and whether the user was told.
    std::optional<SettingsWriteFailure> writeFailure;
    bool writeFailureReported = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsStore)
};

using SettingsHandle = std::shared_ptr<SettingsStore>;

// Where the settings file of this application name and suffix lives: inside the folder that
// TESSIK_SETTINGS_HOME names when it holds an absolute path, else in the product's folder of the
// user's configuration folder (~/.config/<name>/<name>.<suffix>). An empty or relative value
// counts as unset: it would scatter settings files into whatever the current folder is.
juce::File settingsFileLocation (const juce::String& applicationName, const juce::String& suffix);

// Where that file lives when TESSIK_SETTINGS_HOME names no folder.
juce::File defaultSettingsFileLocation (const juce::String& applicationName, const juce::String& suffix);

// The process's one store for that file, shared by every caller while any handle lives; the
// location is resolved at each call. Never fails: an unreadable file starts empty. Changes that
// the last handle's store could not write are kept, by path, for the rest of the process and
// taken over by the next store opened on that path, until a save lands them.
SettingsHandle openSettingsFile (const juce::String& applicationName, const juce::String& suffix);
} // namespace quarlow::ui
