#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

// The parameters whose value the host set on the audio thread, each waiting for the main thread
// to tell its listeners. One flag per parameter, allocated up front: marking neither locks nor
// allocates, and a parameter set many times before the main thread comes round is told once.
class HostValueNotices
{
public:
    explicit HostValueNotices (std::size_t numParameters)
        : flags (std::make_unique<std::atomic<bool>[]> (numParameters)), count (numParameters)
    {
        for (std::size_t i = 0; i < count; ++i)
            flags[i].store (false, std::memory_order_relaxed);
    }

    // Any thread. True when nothing was waiting before: the main thread must be asked to come.
    bool mark (std::size_t index) noexcept
    {
        if (index >= count)
            return false;
        flags[index].store (true, std::memory_order_release);
        return ! anyWaiting.exchange (true, std::memory_order_acq_rel);
    }

    // Main thread: hands each waiting index to the consumer and clears it. A mark made meanwhile
    // either is taken now or asks for another round.
    template <typename Consumer>
    void take (Consumer&& consume)
    {
        if (! anyWaiting.exchange (false, std::memory_order_acq_rel))
            return;
        for (std::size_t i = 0; i < count; ++i)
            if (flags[i].exchange (false, std::memory_order_acq_rel))
                consume (i);
    }

    bool anyWaitingNow() const noexcept { return anyWaiting.load (std::memory_order_acquire); }

private:
    std::unique_ptr<std::atomic<bool>[]> flags;
    std::size_t count;
    std::atomic<bool> anyWaiting { false };
};
