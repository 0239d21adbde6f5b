#pragma once

#include "processor/presets/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace quarlow::ui::views
{
// What tells one version of a file from another without reading it: a rewrite changes the
// change time (to the nanosecond) even when the size and the modification time come out equal.
struct PresetFileStamp
{
    juce::int64 size = 0;
    juce::int64 modifiedNs = 0;
    juce::int64 changedNs = 0;
    juce::uint64 inode = 0;

    bool operator== (const PresetFileStamp& other) const noexcept
    {
        return size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs && inode == other.inode;
    }
    bool operator!= (const PresetFileStamp& other) const noexcept { return ! operator== (other); }
};

// One preset file of a folder as the system names it. A name that is no UTF-8 text has no
// framework file: the framework's paths are text and would name another file (or, read from the
// folder by the framework's own listing, overrun its buffer).
struct ListedPresetFile
{
    std::string rawName;            // the name's bytes
    std::optional<juce::File> file; // the file, when the name is UTF-8 text
    PresetFileStamp stamp;          // all zero when the file could not be looked at
};

// True for a file name the browser lists: it ends in ".xml" in any case.
bool namesPresetFile (const std::string& rawName);

// The folder's own stamp: a file added to it, removed from it or renamed in it changes the stamp,
// a file written in place does not (the editor's saves replace by renaming). All zero when there
// is no folder.
PresetFileStamp folderStamp (const juce::File& folder);

// The files of the folder (not its folders; links followed) whose names end in ".xml" in any
// case, in the system's order, each with its stamp. Nothing when the folder cannot be read.
// Reads no file.
std::vector<ListedPresetFile> listPresetFiles (const juce::File& folder);

// True when the bytes are UTF-8 text: no stray or missing continuation bytes, no overlong forms,
// no surrogates, nothing past U+10FFFF.
bool isUtf8Text (const std::string& bytes);

// A name that is no UTF-8 text as the user can read it: each byte that is no part of a UTF-8
// character taken as the Windows Latin character of that number (the usual origin of such
// names), "?" for the few numbers that have none.
juce::String readableFileName (const std::string& rawName);

// The same name as a key no UTF-8 name has: each such byte b as the lone surrogate U+DC00 + b
// (U+DC80 to U+DCFF), so that two names never share a key.
juce::String escapedFileName (const std::string& rawName);

// The browser's entry of a preset file whose name is no UTF-8 text: listed under the readable
// name, unavailable, its description saying why and what to do.
presets::PresetEntry undecodableUserPresetEntry (const juce::File& folder, const std::string& rawName);
} // namespace quarlow::ui::views
