#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// The bytes with every byte that starts no well-formed UTF-8 sequence (a stray Latin-1 byte, a cut
// sequence, an overlong form, a surrogate, a value past U+10FFFF) replaced by U+FFFD, each on its
// own, so that one bad byte costs one character and not the text around it.
juce::MemoryBlock withInvalidUtf8Replaced (const void* data, size_t size);
} // namespace quarlow::ui
