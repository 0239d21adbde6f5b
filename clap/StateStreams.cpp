#include "StateStreams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
    // The room at least doubles whenever it runs out, and is cut to what was read at the end:
    // growing by one chunk at a time copies the whole block at every chunk wherever the allocator
    // cannot extend it in place: minutes for a state of tens of megabytes.
    std::size_t used = block.getSize();
    const auto finish = [&] (bool complete) {
        block.setSize (used);
        return complete;
    };
    for (;;)
    {
        const auto result = stream.read (&stream, chunk, chunkSize);
        if (result == 0)
            return finish (true);
        if (result < 0 || static_cast<std::uint64_t> (result) > chunkSize)
            return finish (false);
        const auto size = static_cast<std::size_t> (result);
        if (used + size > maxBytes)
            return finish (false);
        if (used + size > block.getSize())
            block.setSize (std::min (std::max (2 * block.getSize(), used + chunkSize), maxBytes));
        std::memcpy (static_cast<std::uint8_t*> (block.getData()) + used, chunk, size);
        used += size;
    }
}
} // namespace state_streams
