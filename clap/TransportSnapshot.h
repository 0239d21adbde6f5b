#pragma once

#include "clap/abi/ClapEvents.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <atomic>
#include <cstdint>

// The host's transport as of the current block, copied out of the host's memory inside process
// (which is the only time that memory is valid) and readable from any thread afterwards. A
// sequence lock: the audio thread writes without waiting; a reader retries while a write is in
// progress and gives up (no position) rather than spin.
class TransportSnapshot
{
public:
    // Audio thread. A null transport means the host gave none: no position until the next one.
    // sampleOffset moves the time line forward, for a block processed in several parts.
    void store (const clap_event_transport_t* transport, double sampleRate, std::uint32_t sampleOffset = 0) noexcept;
    void clear() noexcept { store (nullptr, 0.0); }

    // Any thread.
    juce::Optional<juce::AudioPlayHead::PositionInfo> load() const noexcept;

private:
    enum Field
    {
        present,
        flags,
        songPosBeats,
        songPosSeconds,
        tempo,
        loopStartBeats,
        loopEndBeats,
        barStart,
        barNumber,
        timeSignature,
        rate,
        numFields
    };

    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<std::uint64_t>, numFields> words {};
};
