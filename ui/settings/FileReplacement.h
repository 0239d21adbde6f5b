#pragma once

#include "SettingsFileAccess.h"

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// How a replacement went: the write's result and, when it did not land, the system's reason
// (errno; 0 when the system gave none).
struct FileReplacement
{
    settings_file::WriteResult result = settings_file::WriteResult::failed;
    int systemError = 0;

    explicit operator bool() const noexcept { return result == settings_file::WriteResult::written; }
};

// Writes text over a file the user keeps (a preset, a theme template), as the settings file is
// written: beside the file and renamed over it only when every byte reached the disk, so that a
// full disk or a size limit leaves the old file as it was. A symbolic link is followed and the
// file it points at rewritten, the link left a link; a file keeps its permissions; a file this
// process may not write (read-only), or a path that holds no regular file, is left as it is.
// False whenever the text did not land. The text is written as UTF-8 without a byte-order mark,
// each line ending in lineFeed.
FileReplacement replaceFileText (const juce::File& file, const juce::String& text, const char* lineFeed);
} // namespace quarlow::ui
