/*
 * Replaces the global operator new and delete so that each thread counts its own allocations and
 * can have large ones refused. The throwing forms share two helpers that count, check the limit,
 * then allocate. A guard must be read, and a limit destroyed, on the thread that made it, since
 * both work on that thread's variables.
 */
#include "AllocationGuard.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local std::size_t threadAllocations = 0;
// The largest size_t, which no request exceeds: no limit until one is set.
thread_local std::size_t threadLargestAllocation = static_cast<std::size_t> (-1);

void* countedAlloc (std::size_t size)
{
    // Counted before the limit is checked, so a refused request counts too.
    ++threadAllocations;
    if (size > threadLargestAllocation)
        throw std::bad_alloc();
    // malloc may return null for zero bytes, which would read as a failure here.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc (std::size_t size, std::align_val_t alignment)
{
    ++threadAllocations;
    if (size > threadLargestAllocation)
        throw std::bad_alloc();
    const auto align = static_cast<std::size_t> (alignment);
    // Rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become 128.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAlloc (size); }
void* operator new[] (std::size_t size) { return countedAlloc (size); }
void* operator new (std::size_t size, std::align_val_t a) { return countedAlignedAlloc (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedAlignedAlloc (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    ++threadAllocations;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    ++threadAllocations;
    return std::malloc (size == 0 ? 1 : size);
}
// free takes blocks from malloc and aligned_alloc alike, so every form of delete ends there.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace quarlow::test
{
AllocationGuard::AllocationGuard() : startCount (threadAllocations) {}
AllocationGuard::~AllocationGuard() = default;
std::size_t AllocationGuard::allocations() const { return threadAllocations - startCount; }

AllocationLimit::AllocationLimit (std::size_t largestBytes) : previous (threadLargestAllocation)
{
    threadLargestAllocation = largestBytes;
}
// Puts back the limit found at construction, so nested limits must end in reverse order.
AllocationLimit::~AllocationLimit() { threadLargestAllocation = previous; }
} // namespace quarlow::test
