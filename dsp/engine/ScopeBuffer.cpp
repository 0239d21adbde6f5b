#include "ScopeBuffer.h"

#include <algorithm>

namespace quarlow::dsp
{
void ScopeBuffer::reset() noexcept
{
    for (auto& s : samples)
        s.store (0.0f, std::memory_order_relaxed);
    for (auto& stamp : stamps)
        stamp.store (0, std::memory_order_relaxed);
    writeCounter.store (0, std::memory_order_relaxed);
    readCounter.store (0, std::memory_order_relaxed);
}

void ScopeBuffer::push (const juce::AudioBuffer<float>& block) noexcept
{
    const int n = block.getNumSamples();
    const int channels = block.getNumChannels();
    if (n <= 0 || channels <= 0)
        return;

    const float* left = block.getReadPointer (0);
    const float* right = block.getReadPointer (channels > 1 ? 1 : 0);
    const int count = std::min (n, capacity);
    const int first = n - count;
    const std::uint64_t start = writeCounter.load (std::memory_order_relaxed);
    const std::uint64_t end = start + static_cast<std::uint64_t> (n);
    std::uint64_t s = start + static_cast<std::uint64_t> (first);
    const float* l = left + first;
    const float* r = right + first;

    while (s < end)
    {
        // Up to the end of this page: clear its stamp before any of its samples changes and
        // set it after them. The release store orders the samples before the new stamp; the
        // fence keeps the cleared stamp ahead of them.
        const std::uint64_t pageEnd = std::min (end, (s | (std::uint64_t) (pageSize - 1)) + 1);
        auto& stamp = stamps[pageOf (s)];
        stamp.store (0, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        std::atomic<float>* const slots = samples.data() + (s & mask);
        const auto length = static_cast<int> (pageEnd - s);
        for (int i = 0; i < length; ++i)
            slots[i].store ((l[i] + r[i]) * 0.5f, std::memory_order_relaxed);
        l += length;
        r += length;
        s = pageEnd;
        stamp.store (pageEnd, std::memory_order_release);
    }

    writeCounter.store (end, std::memory_order_release);
}

int ScopeBuffer::read (float* dest, int maxCount) noexcept
{
    if (dest == nullptr || maxCount <= 0)
        return 0;

    const std::uint64_t w = writeCounter.load (std::memory_order_acquire);
    const std::uint64_t oldest = w > (std::uint64_t) capacity ? w - (std::uint64_t) capacity : 0;
    const std::uint64_t start = std::max (readCounter.load (std::memory_order_relaxed), oldest);

    if (start >= w)
    {
        readCounter.store (w, std::memory_order_relaxed);
        return 0;
    }

    const auto count = static_cast<int> (std::min<std::uint64_t> ({ w - start, (std::uint64_t) capacity, (std::uint64_t) maxCount }));
    int taken = 0;
    for (; taken < count; ++taken)
    {
        const std::uint64_t s = start + static_cast<std::uint64_t> (taken);
        const auto& stamp = stamps[pageOf (s)];
        // The sample is held while its page's stamp says so, before and after it is read.
        const auto holds = [s] (std::uint64_t st) noexcept { return st != 0 && s < st && st - s <= (std::uint64_t) capacity; };
        if (! holds (stamp.load (std::memory_order_acquire)))
            break;
        const float value = samples[static_cast<std::size_t> (s & mask)].load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        if (! holds (stamp.load (std::memory_order_relaxed)))
            break;
        dest[taken] = value;
    }

    if (taken > 0)
    {
        readCounter.store (start + static_cast<std::uint64_t> (taken), std::memory_order_relaxed);
        return taken;
    }

    // Overwritten before it was read: go on from the oldest sample held. A page that was being
    // written in this pass is read next time.
    const std::uint64_t now = writeCounter.load (std::memory_order_acquire);
    readCounter.store (std::max (start, now > (std::uint64_t) capacity ? now - (std::uint64_t) capacity : 0), std::memory_order_relaxed);
    return 0;
}
} // namespace quarlow::dsp
