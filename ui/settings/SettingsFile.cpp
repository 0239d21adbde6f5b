/*
 * Keeps settings in memory and merges them into a file that others write too. Getters answer from
 * memory; a change also records its key and restarts a timer, and the timer, the destructor or a
 * direct call then saves. A save takes an inter-process lock, rereads the file unless its identity
 * is the known one, lays the changed keys over it, and forgets them only once the write has
 * landed. A process-wide table gives out one store per path and keeps what a closing store could
 * not save.
 */
#include "SettingsFile.h"

#include "RegularFileBytes.h"
#include "SettingsDocument.h"
#include "SettingsFileAccess.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace quarlow::ui
{
namespace
{
// Writers exclude each other only if they arrive at the same name, so the path passed in must be
// the link's target, not the link. The hash keeps path separators out of the name.
juce::String lockNameFor (const juce::File& file)
{
    return "Quarlow_settings_" + juce::String::toHexString (file.getFullPathName().hashCode64());
}
} // namespace

struct SettingsStore::Reading
{
    enum class Kind
    {
        missing,
        document,
        leftAlone // no regular file, or one that cannot be read
    };

    // The file with its link already followed, so that a merge is written to the same path it was
    // read from.
    juce::File target;
    Kind kind = Kind::missing;
    SettingsDocument document;
    juce::MemoryBlock bytes;
    FileIdentity identity;

    bool readWhole() const noexcept { return kind == Kind::document && ! document.damaged; }
};

SettingsStore::Reading SettingsStore::readFile()
{
    Reading reading;
    reading.target = settings_file::linkTarget (file);
    auto read = readRegularFile (reading.target, maxFileBytes);
    if (read.status == FileReadStatus::missing)
        return reading;

    if (read.status != FileReadStatus::read || static_cast<juce::int64> (read.bytes.getSize()) > maxFileBytes)
    {
        reading.kind = Reading::Kind::leftAlone;
        // Logged once per store, since each retried save reads the file again and would repeat the
        // line.
        if (! std::exchange (leftAloneLogged, true))
            juce::Logger::writeToLog ("Quarlow settings: " + file.getFullPathName()
                                      + " is no regular file that can be read; settings start empty and are not saved there");
        return reading;
    }

    reading.kind = Reading::Kind::document;
    reading.document = parseSettingsDocument (read.bytes.getData(), read.bytes.getSize());
    reading.bytes = std::move (read.bytes);
    reading.identity = read.identity;
    return reading;
}

SettingsStore::SettingsStore (const juce::File& f) : file (f)
{
    auto reading = readFile();
    // After a damaged or absent file knownFile stays empty, so the first save rereads the file and
    // can pass on the damaged bytes to be kept.
    if (reading.readWhole())
        knownFile = reading.identity;
    values = std::move (reading.document.values);
}

SettingsStore::~SettingsStore()
{
    stopTimer();
    // Does nothing after handOverUnsaved, which empties the changed keys, so a shared store whose
    // save failed does not try again here.
    saveIfNeeded();
}

bool SettingsStore::containsKey (const juce::String& key) const { return values.contains (key); }

juce::String SettingsStore::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    const auto* value = values.find (key);
    return value != nullptr ? *value : defaultValue;
}

double SettingsStore::getDoubleValue (const juce::String& key, double defaultValue) const
{
    const auto* value = values.find (key);
    return value != nullptr ? value->getDoubleValue() : defaultValue;
}

int SettingsStore::getIntValue (const juce::String& key, int defaultValue) const
{
    const auto* value = values.find (key);
    return value != nullptr ? value->getIntValue() : defaultValue;
}

bool SettingsStore::getBoolValue (const juce::String& key, bool defaultValue) const
{
    const auto* value = values.find (key);
    if (value == nullptr)
        return defaultValue;
    const auto text = value->trim();
    // "1", "-2" and " TRUE " read as true; "0", "yes" and an empty text read as false.
    return text.getIntValue() != 0 || text.equalsIgnoreCase ("true");
}

void SettingsStore::setValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty())
        return;

    const auto text = value.toString();
    if (const auto* stored = values.find (key); stored != nullptr && *stored == text)
        return;

    values.set (key, text);
    changedKeys.insert (key);
    // Starting a running timer begins its delay anew, so a run of quick changes ends in one write.
    startTimer (autoSaveDelayMs);
}

void SettingsStore::removeValue (const juce::String& key)
{
    if (! values.contains (key))
        return;

    values.erase (key);
    // A key that is in changedKeys but not in values stands for a removal; writeMerged and
    // handOverUnsaved both read it that way.
    changedKeys.insert (key);
    startTimer (autoSaveDelayMs);
}

bool SettingsStore::saveIfNeeded()
{
    if (changedKeys.empty())
        return true;

    if (! writeMerged())
        return false;

    changedKeys.clear();
    stopTimer();
    return true;
}

std::optional<SettingsWriteFailure> SettingsStore::takeUnreportedWriteFailure()
{
    // The first test must come first: with no failure standing, exchange would mark the next one
    // as told.
    if (! writeFailure.has_value() || std::exchange (writeFailureReported, true))
        return std::nullopt;
    return writeFailure;
}

SettingsStore::Unsaved SettingsStore::handOverUnsaved()
{
    Unsaved unsaved;
    for (const auto& key : changedKeys)
    {
        const auto* value = values.find (key);
        unsaved.changes.emplace_back (key, value != nullptr ? std::optional<juce::String> (*value) : std::nullopt);
    }
    unsaved.writeFailure = writeFailure;
    unsaved.writeFailureReported = writeFailureReported;
    changedKeys.clear();
    stopTimer();
    return unsaved;
}

void SettingsStore::takeOverUnsaved (Unsaved unsaved)
{
    for (auto& [key, value] : unsaved.changes)
    {
        if (value.has_value())
            values.set (key, *value);
        else
            values.erase (key);
        // Marked as changed without comparing texts, unlike in setValue, so each key taken over is
        // written again.
        changedKeys.insert (key);
    }
    writeFailure = unsaved.writeFailure;
    writeFailureReported = unsaved.writeFailureReported;
    if (! changedKeys.empty())
        startTimer (autoSaveDelayMs);
}

void SettingsStore::noteWriteFailure (const SettingsWriteFailure& failure)
{
    // A retry that fails in the same way stops here, which keeps the delayed saves from logging
    // and telling it each time. A save that lands clears writeFailure, so the same failure then
    // counts as new.
    if (writeFailure == failure)
        return;
    writeFailure = failure;
    writeFailureReported = false;
    juce::Logger::writeToLog (settingsWriteFailureLogLine (file, failure));
}

bool SettingsStore::writeMerged()
{
    const auto target = settings_file::linkTarget (file);
    juce::InterProcessLock lock (lockNameFor (target));
    // Held until the function returns, so no other holder of this lock can write between the look
    // at the file and its replacement. When the wait of 2000 ms runs out, the changes stay pending
    // and no failure is noted.
    if (! lock.enter (2000))
        return false;

    // Unchanged since this store read or wrote it: what it holds is the file plus its own changes.
    if (knownFile.has_value() && settings_file::identityOf (target) == knownFile)
        return writeValues (target, values, nullptr);

    auto reading = readFile();
    // Set again only by a write that lands, so if this one fails, the next save rereads the file.
    knownFile.reset();
    if (reading.kind == Reading::Kind::leftAlone)
        return false;

    // What other writers stored since our load stays; only our own changes go over it. Of a file
    // damaged since then (another writer's crash, a sync tool) what could be read stays, and
    // what this store holds stands in for the rest, rather than only the keys it changed.
    SettingsValues merged;
    if (reading.document.damaged)
    {
        // With a=1 readable in the damaged file, and a=2 and b=3 held here with only b changed,
        // the result is a=1 and b=3.
        merged = values;
        for (const auto& [key, value] : reading.document.values.entries())
            merged.set (key, value);
    }
    else
    {
        merged = std::move (reading.document.values);
    }
    // Applied last, so a key changed here wins over the file, and a removed key goes even when
    // another writer has stored it again.
    for (const auto& key : changedKeys)
    {
        if (const auto* value = values.find (key))
            merged.set (key, *value);
        else
            merged.erase (key);
    }

    if (! writeValues (reading.target, merged, reading.document.damaged ? &reading.bytes : nullptr))
        return false;
    // Other writers' keys become visible here only now; after a failed write the store keeps the
    // values it had.
    values = std::move (merged);
    return true;
}

bool SettingsStore::writeValues (const juce::File& target, const SettingsValues& toWrite, const juce::MemoryBlock* damagedBytes)
{
    FileIdentity written;
    errno = 0;
    const auto result = settings_file::writeFile (target, settingsDocumentBytes (toWrite), damagedBytes, &written);
    // Taken at once, before another call can change errno.
    const int systemError = errno;
    switch (result)
    {
        case settings_file::WriteResult::written:
            // With the identity of what was just written, the next save can skip the reread if
            // nobody else has written since.
            knownFile = written;
            writeFailure.reset();
            return true;
        case settings_file::WriteResult::notWritable:
            noteWriteFailure ({ SettingsWriteFailure::Reason::fileReadOnly, systemError });
            return false;
        case settings_file::WriteResult::failed:
            noteWriteFailure (settingsWriteFailureFor (systemError, target.getParentDirectory().isDirectory()));
            return false;
        case settings_file::WriteResult::leftAlone:
            // No failure is noted for this result; the caller gets false and the changes stay
            // pending.
            break;
    }
    return false;
}

void SettingsStore::timerCallback()
{
    // The timer would otherwise repeat; it is started again only when the save did not succeed.
    stopTimer();
    if (! saveIfNeeded())
        startTimer (autoSaveDelayMs);
}

juce::File settingsFileLocation (const juce::String& applicationName, const juce::String& suffix)
{
    const auto home = juce::SystemStats::getEnvironmentVariable ("TESSIK_SETTINGS_HOME", {});
    // A folder of "/tmp/x" with the name "App" and the suffix "conf" gives "/tmp/x/App.conf",
    // without the folder named after the application that the default location has.
    if (home.startsWithChar ('/'))
        return juce::File (home).getChildFile (applicationName + "." + suffix);

    return defaultSettingsFileLocation (applicationName, suffix);
}

juce::File defaultSettingsFileLocation (const juce::String& applicationName, const juce::String& suffix)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (applicationName)
        .getChildFile (applicationName + "." + suffix);
}

namespace
{
struct SharedStores
{
    // Recursive: a handle made here whose making fails releases its store under this lock.
    std::recursive_mutex lock;
    std::map<juce::String, std::weak_ptr<SettingsStore>> open;
    // Of stores whose last handle went with changes the file could not take.
    std::map<juce::String, SettingsStore::Unsaved> unsaved;
};

// Never destroyed: a handle may go while the program's statics are being destroyed.
SharedStores& sharedStores()
{
    static auto* stores = new SharedStores();
    return *stores;
}

// The deleter of the shared handles. It runs when the last handle goes, tries a final save, and
// otherwise moves the changes into the table before owned destroys the store.
void releaseSharedStore (SettingsStore* store)
{
    const std::unique_ptr<SettingsStore> owned (store);
    if (owned->saveIfNeeded())
        return;
    auto unsaved = owned->handOverUnsaved();
    auto& stores = sharedStores();
    const std::lock_guard<std::recursive_mutex> guard (stores.lock);
    stores.unsaved[owned->getFile().getFullPathName()] = std::move (unsaved);
}
} // namespace

SettingsHandle openSettingsFile (const juce::String& applicationName, const juce::String& suffix)
{
    const auto file = settingsFileLocation (applicationName, suffix);
    const auto path = file.getFullPathName();
    auto& stores = sharedStores();
    const std::lock_guard<std::recursive_mutex> guard (stores.lock);

    // A path seen for the first time gets an empty weak pointer, and lock() gives null for that as
    // for an expired one, so both go on to make a store.
    auto& slot = stores.open[path];
    if (auto existing = slot.lock())
        return existing;

    SettingsHandle store (new SettingsStore (file), releaseSharedStore);
    // extract takes the entry out of the table, so the changes have one owner at a time; if they
    // fail to land again, releaseSharedStore puts them back.
    if (auto kept = stores.unsaved.extract (path))
        store->takeOverUnsaved (std::move (kept.mapped()));
    // Held weakly, so that the table does not keep the store alive once its last handle has gone.
    slot = store;
    return store;
}
} // namespace quarlow::ui
