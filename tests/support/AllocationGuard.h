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
} // namespace quarlow::test
