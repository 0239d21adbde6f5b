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

    for (int i = 0; i < count; ++i)
    {
        const std::uint64_t s = start + static_cast<std::uint64_t> (first + i);
        const auto slot = static_cast<std::size_t> (s & mask);
        // Clear the stamp before the sample changes and set it after: the release store
        // orders the sample before the new stamp; the fence keeps the cleared stamp ahead of it.
        stamps[slot].store (0, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        samples[slot].store ((left[first + i] + right[first + i]) * 0.5f, std::memory_order_relaxed);
        stamps[slot].store (s + 1, std::memory_order_release);
    }

    writeCounter.store (start + static_cast<std::uint64_t> (n), std::memory_order_release);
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
        const auto slot = static_cast<std::size_t> (s & mask);
        if (stamps[slot].load (std::memory_order_acquire) != s + 1)
            break;
        const float value = samples[slot].load (std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_acquire);
        if (stamps[slot].load (std::memory_order_relaxed) != s + 1)
            break;
        dest[taken] = value;
    }

    if (taken > 0)
    {
        readCounter.store (start + static_cast<std::uint64_t> (taken), std::memory_order_relaxed);
        return taken;
    }

    const std::uint64_t now = writeCounter.load (std::memory_order_acquire);
    readCounter.store (now > (std::uint64_t) capacity ? now - (std::uint64_t) capacity : 0, std::memory_order_relaxed);
    return 0;
}
} // namespace quarlow::dsp
