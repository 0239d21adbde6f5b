#include "SettingsFile.h"

#include "FileReplacement.h"
#include "processor/GuardedXmlParser.h"
#include "processor/StorableText.h"

#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace quarlow::ui
{
namespace
{
// Keys and values of a settings document; a missing file reads as empty, an unreadable or damaged
// one as nothing.
std::optional<juce::StringPairArray> readSettingsDocument (const juce::File& file)
{
    // Keys are compared exactly: favourites are keyed by a preset's path, and two presets may
    // differ only in the case of their file names.
    juce::StringPairArray result (false);
    if (! file.existsAsFile())
        return result;

    // Through the guard every other document takes: the framework's parser alone never returns
    // from some damaged text, and recurses once per level of nesting.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() > static_cast<size_t> (std::numeric_limits<int>::max()))
        return std::nullopt;
    auto root = xml::parseXmlBytes (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
    if (root == nullptr || ! root->hasTagName ("PROPERTIES"))
        return std::nullopt;

    for (auto* element : root->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = element->getStringAttribute ("name");
        if (name.isEmpty())
            continue;
        // Values that are XML themselves (the standalone shell's device set-up) are stored as
        // a child element.
        if (auto* child = element->getFirstChildElement())
            result.set (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            result.set (name, element->getStringAttribute ("val"));
    }
    return result;
}

bool writeSettingsDocument (const juce::File& file, const juce::StringPairArray& values)
{
    juce::XmlElement root ("PROPERTIES");
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = root.createNewChildElement ("VALUE");
        element->setAttribute ("name", quarlow::xml::storableText (values.getAllKeys()[i]));
        element->setAttribute ("val", quarlow::xml::storableText (values.getAllValues()[i]));
    }

    if (! file.getParentDirectory().createDirectory())
        return false;

    // Written beside the file and renamed over it only when whole: a reader never sees half a
    // file, and a full disk leaves the old one.
    return replaceFileText (file, root.toString(), "\r\n");
}

juce::String lockNameFor (const juce::File& file)
{
    return "Quarlow_settings_" + juce::String::toHexString (file.getFullPathName().hashCode64());
}
} // namespace

SettingsStore::SettingsStore (const juce::File& f) : file (f), values (readSettingsDocument (f).value_or (juce::StringPairArray (false))) {}

SettingsStore::~SettingsStore()
{
    stopTimer();
    saveIfNeeded();
}

bool SettingsStore::containsKey (const juce::String& key) const
{
    return values.getAllKeys().contains (key);
}

juce::String SettingsStore::getValue (const juce::String& key, const juce::String& defaultValue) const
{
    return values.getValue (key, defaultValue);
}

double SettingsStore::getDoubleValue (const juce::String& key, double defaultValue) const
{
    return containsKey (key) ? values[key].getDoubleValue() : defaultValue;
}

int SettingsStore::getIntValue (const juce::String& key, int defaultValue) const
{
    return containsKey (key) ? values[key].getIntValue() : defaultValue;
}

bool SettingsStore::getBoolValue (const juce::String& key, bool defaultValue) const
{
    if (! containsKey (key))
        return defaultValue;
    const auto text = values[key].trim();
    return text.getIntValue() != 0 || text.equalsIgnoreCase ("true");
}

void SettingsStore::setValue (const juce::String& key, const juce::var& value)
{
    if (key.isEmpty())
        return;

    const auto text = value.toString();
    if (containsKey (key) && values[key] == text)
        return;

    values.set (key, text);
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

bool SettingsStore::writeMerged()
{
    juce::InterProcessLock lock (lockNameFor (file));
    if (! lock.enter (2000))
        return false;

    // What other writers stored since our load stays; only our own changes go over it. A file
    // damaged since then (another writer's crash, a sync tool) has nothing to keep: what this
    // store holds takes its place, rather than only the keys it changed.
    auto merged = readSettingsDocument (file).value_or (values);
    for (const auto& key : changedKeys)
        merged.set (key, values[key]);

    const bool written = writeSettingsDocument (file, merged);
    if (written)
        values = merged;

    lock.exit();
    return written;
}

void SettingsStore::timerCallback()
{
    stopTimer();
    if (! saveIfNeeded())
        startTimer (autoSaveDelayMs);
}

juce::File settingsFileLocation (const juce::String& applicationName, const juce::String& suffix)
{
    const auto fileName = applicationName + "." + suffix;
    const auto home = juce::SystemStats::getEnvironmentVariable ("TESSIK_SETTINGS_HOME", {});
    if (home.startsWithChar ('/'))
        return juce::File (home).getChildFile (fileName);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (applicationName)
        .getChildFile (fileName);
}

SettingsHandle openSettingsFile (const juce::String& applicationName, const juce::String& suffix)
{
    static std::mutex openLock;
    static std::map<juce::String, std::weak_ptr<SettingsStore>> openStores;

    const auto file = settingsFileLocation (applicationName, suffix);
    const std::lock_guard<std::mutex> guard (openLock);

    auto& slot = openStores[file.getFullPathName()];
    if (auto existing = slot.lock())
        return existing;

    auto store = std::make_shared<SettingsStore> (file);
    slot = store;
    return store;
}
} // namespace quarlow::ui
