#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace quarlow
{
// Fixed single-producer single-consumer ring: one slot stays free, so it holds Capacity - 1
// items. A push into a full ring fails and the item is dropped; nothing ever blocks or allocates.
template <typename Item, std::size_t Capacity>
class SpscRing
{
    static_assert (Capacity >= 2, "a ring needs room for one item and the free slot");

public:
    // Producer thread only. Fails, dropping the item, when it would leave fewer than keepFree of
    // the items the ring holds free (a producer keeps room for items that must not be lost).
    bool push (const Item& item, std::size_t keepFree = 0) noexcept
    {
        const auto w = writeIndex.load (std::memory_order_relaxed);
        const auto next = (w + 1) % Capacity;
        const auto held = (w + Capacity - readIndex.load (std::memory_order_acquire)) % Capacity;
        if (held + 1 + keepFree > capacity())
            return false;
        slots[w] = item;
        writeIndex.store (next, std::memory_order_release);
        return true;
    }

    // Consumer thread only. Handles what was pushed before the call; items pushed meanwhile
    // wait for the next drain.
    template <typename Handler>
    void drain (Handler&& handle) noexcept
    {
        const auto end = writeIndex.load (std::memory_order_acquire);
        auto r = readIndex.load (std::memory_order_relaxed);
        while (r != end)
        {
            handle (slots[r]);
            r = (r + 1) % Capacity;
            readIndex.store (r, std::memory_order_release);
        }
    }

    static constexpr std::size_t capacity() noexcept { return Capacity - 1; }

private:
    std::array<Item, Capacity> slots {};
    std::atomic<std::size_t> writeIndex { 0 };
    std::atomic<std::size_t> readIndex { 0 };
};
} // namespace quarlow
