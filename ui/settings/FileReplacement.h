#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// Writes text beside the file and renames it over the file only when every byte reached the disk:
// a full disk or a size limit leaves the old file as it was and returns false. The text is written
// as UTF-8 without a byte-order mark, each line ending in lineFeed.
bool replaceFileText (const juce::File& file, const juce::String& text, const char* lineFeed);
} // namespace quarlow::ui
