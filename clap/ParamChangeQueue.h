#pragma once

#include "ParamChange.h"

#include <juce_core/juce_core.h>
#include <vector>

// Changes made in the editor (or by the processor itself) on their way to the host: a single
// producer, single consumer ring, preallocated, so neither side locks or allocates. One slot is
// always kept free, so at most capacity - 1 entries wait; a push into a full ring is dropped.
class ParamChangeQueue
{
public:
    static constexpr int capacity = 65536;

    ParamChangeQueue() : slots (static_cast<size_t> (capacity)) {}

    bool push (const ParamChange& change) noexcept
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 + scope.blockSize2 < 1)
            return false;
        slots[static_cast<size_t> (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = change;
        return true;
    }

    // Hands the entries waiting now to the consumer, oldest first. Entries pushed meanwhile wait
    // for the next call, so the audio thread's share of the work stays bounded.
    template <typename Consumer>
    void drain (Consumer&& consume) noexcept
    {
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            consume (slots[static_cast<size_t> (scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            consume (slots[static_cast<size_t> (scope.startIndex2 + i)]);
    }

    int size() const noexcept { return fifo.getNumReady(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::vector<ParamChange> slots;
};
