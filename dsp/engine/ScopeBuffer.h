#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <atomic>
#include <cstdint>

namespace quarlow::dsp
{
// The last 4096 mono output samples for the editor's scope: one writer (the audio thread),
// one reader (the message thread), no lock. Every page of 16 slots carries a stamp: one past
// the newest sequence number written into it, 0 while it is written. A page holds exactly the
// sequences in [stamp - capacity, stamp) that map to it, so a reader that meets a page being
// written, or a sample already overwritten, stops there instead of keeping a sample from
// another pass of the ring. A stamp per page rather than per sample keeps the writer's work and
// the ring's share of the cache small.
class ScopeBuffer
{
public:
    static constexpr int capacity = 4096;

    ScopeBuffer() noexcept { reset(); }

    // Samples, stamps and both counters to 0. Not concurrent with push or read.
    void reset() noexcept;

    // Audio thread: the block's mono sum ((left + right) / 2; a mono block as it is).
    void push (const juce::AudioBuffer<float>& block) noexcept;

    // Message thread: copies the oldest unread samples, in order; returns how many.
    int read (float* dest, int maxCount) noexcept;

    std::uint64_t getWriteCount() const noexcept { return writeCounter.load (std::memory_order_relaxed); }

private:
    static constexpr std::uint64_t mask = capacity - 1;
    static constexpr int pageSize = 16;

    static std::size_t pageOf (std::uint64_t sequence) noexcept { return static_cast<std::size_t> ((sequence & mask) / pageSize); }

    // Two samples to a slot, the even sequence number in the low half: half the stores.
    std::array<std::atomic<std::uint64_t>, capacity / 2> pairs;
    std::array<std::atomic<std::uint64_t>, capacity / pageSize> stamps;
    std::atomic<std::uint64_t> writeCounter { 0 };
    std::atomic<std::uint64_t> readCounter { 0 };
};

static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
} // namespace quarlow::dsp
