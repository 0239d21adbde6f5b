#include "ScopeBuffer.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace quarlow::dsp
{
namespace
{
std::uint64_t monoBits (float left, float right) noexcept
{
    const float mono = (left + right) * 0.5f;
    std::uint32_t bits;
    std::memcpy (&bits, &mono, sizeof bits);
    return bits;
}

constexpr std::uint64_t lowHalf = 0xffffffffu;
} // namespace

void ScopeBuffer::reset() noexcept
{
    for (auto& pair : pairs)
        pair.store (0, std::memory_order_relaxed);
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

    // A pair this segment writes only half of keeps its other half: the sample before it
    // in this pass, or the one after it still held from the last.
    const auto keepHalf = [this] (std::uint64_t sequence, std::uint64_t value) noexcept
    {
        auto& pair = pairs[static_cast<std::size_t> ((sequence & mask) >> 1)];
        const std::uint64_t kept = pair.load (std::memory_order_relaxed);
        pair.store ((sequence & 1) != 0 ? (kept & lowHalf) | (value << 32) : (kept & ~lowHalf) | value, std::memory_order_relaxed);
    };

    while (s < end)
    {
        // Up to the end of this page: clear its stamp before any of its samples changes and
        // set it after them. The release store orders the samples before the new stamp; the
        // fence keeps the cleared stamp ahead of them.
        const std::uint64_t pageEnd = std::min (end, (s | (std::uint64_t) (pageSize - 1)) + 1);
        auto& stamp = stamps[pageOf (s)];
        stamp.store (0, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        if ((s & 1) != 0)
            keepHalf (s++, monoBits (*l++, *r++));
        std::atomic<std::uint64_t>* const slots = pairs.data() + ((s & mask) >> 1);
        const auto whole = static_cast<int> ((pageEnd - s) >> 1);
        int i = 0;
        for (; i + 2 <= whole; i += 2)
        {
            // Four sums at once, each the scalar one to the bit; each half of the vector is a pair.
            const __m128i four = _mm_castps_si128 (_mm_mul_ps (_mm_add_ps (_mm_loadu_ps (l + 2 * i), _mm_loadu_ps (r + 2 * i)), _mm_set1_ps (0.5f)));
            slots[i].store (static_cast<std::uint64_t> (_mm_cvtsi128_si64 (four)), std::memory_order_relaxed);
            slots[i + 1].store (static_cast<std::uint64_t> (_mm_cvtsi128_si64 (_mm_unpackhi_epi64 (four, four))), std::memory_order_relaxed);
        }
        if (i < whole)
            slots[i].store (monoBits (l[2 * i], r[2 * i]) | monoBits (l[2 * i + 1], r[2 * i + 1]) << 32, std::memory_order_relaxed);
        l += 2 * whole;
        r += 2 * whole;
        s += 2 * static_cast<std::uint64_t> (whole);
        if (s < pageEnd)
            keepHalf (s++, monoBits (*l++, *r++));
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
        const std::uint64_t pair = pairs[static_cast<std::size_t> ((s & mask) >> 1)].load (std::memory_order_relaxed);
        const auto bits = static_cast<std::uint32_t> ((s & 1) != 0 ? pair >> 32 : pair);
        std::atomic_thread_fence (std::memory_order_acquire);
        if (! holds (stamp.load (std::memory_order_relaxed)))
            break;
        std::memcpy (dest + taken, &bits, sizeof bits);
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
