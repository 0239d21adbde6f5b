#pragma once

#include <atomic>

namespace quarlow
{
// Raises a flag that other threads read for the length of a scope, then puts back what it held,
// so that scopes may nest.
class ScopedAtomicFlag
{
public:
    explicit ScopedAtomicFlag (std::atomic<bool>& flagToRaise) noexcept
        : flag (flagToRaise), previous (flagToRaise.exchange (true))
    {
    }
    ~ScopedAtomicFlag() { flag.store (previous); }

    ScopedAtomicFlag (const ScopedAtomicFlag&) = delete;
    ScopedAtomicFlag& operator= (const ScopedAtomicFlag&) = delete;

private:
    std::atomic<bool>& flag;
    const bool previous;
};
} // namespace quarlow
