#pragma once

#include "ui/settings/SettingsFile.h"

namespace quarlow::standalone
{
// Where earlier versions' standalone shell kept its keys, in a file of its own:
// ~/.config/Quarlow.settings.
juce::File oldShellSettingsFile();

// What moving that file into the program's settings file did.
enum class OldSettingsMove
{
    none,       // no file there
    isTheSettingsFile, // the settings file itself under the old name (a link from one to the
                       // other, a linked folder): nothing to move, and it stays
    moved,      // its keys are in the store's file, and it is gone
    keptAside,  // as moved, but it was damaged: what could be read of it moved, the file itself
                // renamed to "<name>.damaged" beside itself
    alreadyMoved, // the settings file holds shell keys already: a file there now came back after
                  // the move, and it stays as it is, taking over nothing
    leftAlone,  // no regular file that can be read (a pipe, a device, a folder), or the store's
                // file could not be written: it stays where it is, and its keys, when read, are
                // in the store for this run
};

// Moves the shell's keys of the old file into the store and saves it; the old file goes once
// they are safely written. Its keys only fill keys the store lacks; when the store holds any of
// its shell keys already, the move was made before and the file is left alone. The old path is
// never waited on: a pipe or a device there is left as it is. A link there is followed to read
// it, and the link itself removed.
OldSettingsMove moveOldShellSettings (const juce::File& oldFile, ui::SettingsStore& store);
} // namespace quarlow::standalone
