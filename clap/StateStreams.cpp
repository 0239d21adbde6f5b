#include "StateStreams.h"

#include <cstdint>

namespace state_streams
{
bool writeAll (const clap_ostream_t& stream, const juce::MemoryBlock& block) noexcept
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    const auto size = static_cast<std::uint64_t> (block.getSize());
    std::uint64_t written = 0;
    while (written < size)
    {
        const auto result = stream.write (&stream, data + written, size - written);
        if (result <= 0 || static_cast<std::uint64_t> (result) > size - written)
            return false;
        written += static_cast<std::uint64_t> (result);
    }
    return true;
}

bool readAll (const clap_istream_t& stream, juce::MemoryBlock& block, std::size_t maxBytes)
{
    constexpr std::uint64_t chunkSize = 4096;
    std::uint8_t chunk[chunkSize];
    for (;;)
    {
        const auto result = stream.read (&stream, chunk, chunkSize);
        if (result == 0)
            return true;
        if (result < 0 || static_cast<std::uint64_t> (result) > chunkSize)
            return false;
        if (block.getSize() + static_cast<std::size_t> (result) > maxBytes)
            return false;
        block.append (chunk, static_cast<std::size_t> (result));
    }
}
} // namespace state_streams
