#pragma once

#include "clap/abi/ClapCore.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quarlow::clap_test
{
// A host's output stream into memory, taking at most `chunk` bytes per call; after `failAfter`
// calls every call answers `failResult` (0: takes nothing, -1: error).
class MemoryOutputStream
{
public:
    explicit MemoryOutputStream (std::uint64_t chunkLimit = ~std::uint64_t { 0 }, int failAfterCalls = -1, std::int64_t resultOnFailure = -1)
        : chunk (chunkLimit), failAfter (failAfterCalls), failResult (resultOnFailure)
    {
        stream.ctx = this;
        stream.write = [] (const clap_ostream_t* s, const void* data, std::uint64_t size) -> std::int64_t {
            auto& self = *static_cast<MemoryOutputStream*> (s->ctx);
            if (self.failAfter >= 0 && self.calls >= self.failAfter)
            {
                ++self.calls;
                return self.failResult;
            }
            ++self.calls;
            const auto n = std::min (size, self.chunk);
            const auto* written = static_cast<const std::uint8_t*> (data);
            self.bytes.insert (self.bytes.end(), written, written + n);
            return static_cast<std::int64_t> (n);
        };
    }

    const clap_ostream_t* get() const { return &stream; }
    std::vector<std::uint8_t> bytes;
    int calls = 0;

private:
    clap_ostream_t stream {};
    std::uint64_t chunk;
    int failAfter;
    std::int64_t failResult;
};

// A host's input stream over given bytes, handing out at most `chunk` bytes per call; with
// `errorAt` set, the read that reaches that offset answers -1.
class MemoryInputStream
{
public:
    explicit MemoryInputStream (std::vector<std::uint8_t> content, std::uint64_t chunkLimit = ~std::uint64_t { 0 }, long errorAtOffset = -1)
        : bytes (std::move (content)), chunk (chunkLimit), errorAt (errorAtOffset)
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream_t* s, void* data, std::uint64_t size) -> std::int64_t {
            auto& self = *static_cast<MemoryInputStream*> (s->ctx);
            ++self.calls;
            if (self.errorAt >= 0 && self.at >= static_cast<std::size_t> (self.errorAt))
                return -1;
            const auto n = std::min ({ size, self.chunk, static_cast<std::uint64_t> (self.bytes.size() - self.at) });
            if (n > 0)
                std::memcpy (data, self.bytes.data() + self.at, n);
            self.at += n;
            return static_cast<std::int64_t> (n);
        };
    }

    const clap_istream_t* get() const { return &stream; }
    int calls = 0;

private:
    clap_istream_t stream {};
    std::vector<std::uint8_t> bytes;
    std::uint64_t chunk;
    long errorAt;
    std::size_t at = 0;
};
} // namespace quarlow::clap_test
