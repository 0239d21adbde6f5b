#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstring>
#include <optional>

// Text a host hands over as bytes, as a string; nothing when the bytes are not valid UTF-8. The
// framework's strings take their bytes on trust: a cut-off sequence such as a lone 0xc3 makes
// them step over the terminator and read whatever follows.
inline std::optional<juce::String> hostTextToString (const char* text, std::size_t capacity)
{
    if (text == nullptr)
        return std::nullopt;
    const auto limit = static_cast<int> (juce::jmin<std::size_t> (capacity, 1u << 20));
    const auto length = static_cast<int> (::strnlen (text, static_cast<std::size_t> (limit)));
    if (length == limit || ! juce::CharPointer_UTF8::isValidString (text, length))
        return std::nullopt;
    return juce::String::fromUTF8 (text, length);
}
