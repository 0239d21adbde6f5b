#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace quarlow::test
{
// Any text, damaged or hostile included, in the framework's binary state form as a host hands it
// over: the tag, the length of the text with its terminator, the text and the terminator.
inline std::vector<std::uint8_t> binaryStateOfText (const juce::String& text)
{
    const auto length = static_cast<std::uint32_t> (text.getNumBytesAsUTF8() + 1);
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : { 0x21324356u, length })
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back (static_cast<std::uint8_t> (word >> shift));
    const auto* utf8 = text.toRawUTF8();
    bytes.insert (bytes.end(), utf8, utf8 + length);
    return bytes;
}
} // namespace quarlow::test
