#pragma once

#include <cstddef>

namespace quarlow::test
{
// Counts heap allocations made by the current thread while a guard is alive, through the
// replaced global operator new. Wrap any audio-thread call whose body must not allocate.
class AllocationGuard
{
public:
    AllocationGuard();
    ~AllocationGuard();

    std::size_t allocations() const;

    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

private:
    std::size_t startCount;
};

// While alive, any allocation of more than the given number of bytes made by the current thread
// fails with std::bad_alloc, as it would on a machine out of memory.
class AllocationLimit
{
public:
    explicit AllocationLimit (std::size_t largestBytes);
    ~AllocationLimit();

    AllocationLimit (const AllocationLimit&) = delete;
    AllocationLimit& operator= (const AllocationLimit&) = delete;

private:
    std::size_t previous;
};
} // namespace quarlow::test
