#pragma once

#include "RegularFileBytes.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui::settings_file
{
// The file a settings path stands for: a symbolic link (dotfile managers keep the file elsewhere
// and link it in) is followed to its target, link after link, so that a save rewrites the target
// and leaves the link a link. A path that is no link is its own target.
juce::File linkTarget (const juce::File& path);

// How a save went.
enum class WriteResult
{
    written,
    leftAlone,   // the path holds no regular file (a pipe, a folder, a device) or one this process cannot read
    notWritable, // a regular file this process may not write: it stays as it is
    failed       // the write itself failed (no room, no folder): the old file, if any, is whole
};

// Writes the bytes into the file at target (no link: see linkTarget). A file of this process's
// own user is replaced whole, keeping its permissions, so that a reader never sees half of it and
// a full disk leaves it as it was. A file of another owner that this process may write is
// rewritten in place, so that it keeps its owner; one it may not write is left as it is. A new
// file is made with its missing folders.
//
// damagedBytes, when given, are what the file held and could not be read whole: once the file is
// known to be writable they are kept beside it, under its name with ".damaged" added, before it
// changes; a copy kept before is replaced, so the newest damage is the one kept. When they cannot
// be kept the file is not written.
//
// written, when given, takes the identity of the file as this write left it.
//
// After notWritable or failed, errno holds the system's reason (no space, a read-only folder).
WriteResult writeFile (const juce::File& target, const juce::MemoryBlock& bytes, const juce::MemoryBlock* damagedBytes = nullptr,
                       FileIdentity* written = nullptr);

// The identity of the file at target now; nothing when there is none.
std::optional<FileIdentity> identityOf (const juce::File& target);
} // namespace quarlow::ui::settings_file
