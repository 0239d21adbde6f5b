#include "OldShellSettings.h"

#include "ShellSettings.h"
#include "ui/settings/RegularFileBytes.h"
#include "ui/settings/SettingsDocument.h"
#include "ui/settings/SettingsFileAccess.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace quarlow::standalone
{
namespace
{
void log (const juce::File& oldFile, const juce::String& what)
{
    juce::Logger::writeToLog ("Quarlow: " + oldFile.getFullPathName() + " " + what);
}

// One file by both names, links followed: removing or renaming one name would leave the other
// pointing at nothing.
bool isSameFile (const juce::File& a, const juce::File& b)
{
    struct stat first {}, second {};
    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
} // namespace

juce::File oldShellSettingsFile()
{
    // As the framework's standalone application named it.
    juce::PropertiesFile::Options options;
    options.applicationName = "Quarlow";
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options.getDefaultFile();
}

OldSettingsMove moveOldShellSettings (const juce::File& oldFile, ui::SettingsStore& store)
{
    if (isSameFile (oldFile, store.getFile()))
        return OldSettingsMove::isTheSettingsFile;

    const auto read = ui::readRegularFile (ui::settings_file::linkTarget (oldFile), ui::SettingsStore::maxFileBytes);
    if (read.status == ui::FileReadStatus::missing)
        return OldSettingsMove::none;
    if (read.status != ui::FileReadStatus::read || static_cast<juce::int64> (read.bytes.getSize()) > ui::SettingsStore::maxFileBytes)
    {
        log (oldFile, "is no regular file that can be read; its settings are not taken over, and it is left as it is");
        return OldSettingsMove::leftAlone;
    }

    const auto document = ui::parseSettingsDocument (read.bytes.getData(), read.bytes.getSize());
    // The shell writes its keys into the settings file from the first start on: one of them there
    // already means the move was made, and this file came back later (an earlier version run
    // again, a restored backup). The settings file holds the user's current set-up; the stray
    // file is neither taken nor removed.
    for (const auto& entry : document.values.entries())
    {
        if (isShellKey (entry.first) && store.containsKey (entry.first))
        {
            log (oldFile, "is left as it is: its settings were moved into " + store.getFile().getFullPathName()
                              + " before, and the settings there stand");
            return OldSettingsMove::alreadyMoved;
        }
    }

    for (const auto& [key, value] : document.values.entries())
        if (! store.containsKey (key))
            store.setValue (key, value);

    if (! store.saveIfNeeded())
    {
        log (oldFile, "is left where it is: " + store.getFile().getFullPathName() + " could not be written");
        return OldSettingsMove::leftAlone;
    }

    const auto path = oldFile.getFullPathName();
    if (document.damaged)
    {
        const auto keptAs = oldFile.getSiblingFile (oldFile.getFileName() + ".damaged");
        if (std::rename (path.toRawUTF8(), keptAs.getFullPathName().toRawUTF8()) != 0)
        {
            log (oldFile, "could not be renamed; what could be read of it is in " + store.getFile().getFullPathName());
            return OldSettingsMove::leftAlone;
        }
        log (oldFile, "could not be read whole; what could be read of it is now in " + store.getFile().getFullPathName()
                          + ", and the file as it was is kept as " + keptAs.getFullPathName());
        return OldSettingsMove::keptAside;
    }

    // The link itself when it is one: what it points at is the user's to keep.
    if (::unlink (path.toRawUTF8()) != 0)
    {
        log (oldFile, "could not be removed; its keys are in " + store.getFile().getFullPathName());
        return OldSettingsMove::leftAlone;
    }
    log (oldFile, "moved into " + store.getFile().getFullPathName());
    return OldSettingsMove::moved;
}
} // namespace quarlow::standalone
