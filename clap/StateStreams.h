#pragma once

#include "clap/abi/ClapCore.h"

#include <juce_core/juce_core.h>

// Moving state bytes through the host's streams, which may move fewer bytes than asked per call.
namespace state_streams
{
// Writes the whole block. A write that answers 0 or less ends it with false: a stream that keeps
// taking nothing would otherwise hold the host's main thread for ever.
bool writeAll (const clap_ostream_t& stream, const juce::MemoryBlock& block) noexcept;

// Reads until the end of the stream into the block, in chunks of 4096 bytes. False on a read
// error, on a stream that answers more than it was asked for, and on more than maxBytes.
bool readAll (const clap_istream_t& stream, juce::MemoryBlock& block, std::size_t maxBytes);
} // namespace state_streams
