#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui
{
// The first limit + 1 bytes of a regular file: more than limit bytes back means the file is
// larger than the limit. Nothing when the path is no regular file or cannot be opened: a pipe
// would block the open for ever, a device could stream without end.
std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 limit);
} // namespace quarlow::ui
