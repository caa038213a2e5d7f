/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * refuse a request above one shared limit. An AllocationLimit object sets that limit when built
 * and lifts it when destroyed; in between, the throwing forms raise std::bad_alloc and the nothrow
 * forms return null.
 */
#include "AllocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> largestAllocation = std::numeric_limits<std::size_t>::max();

void* Allocate(std::size_t bytes)
{
    if (bytes > largestAllocation.load(std::memory_order_relaxed))
        return nullptr;
    // malloc may return null for zero bytes, which the callers would take for a failure.
    return std::malloc(bytes == 0 ? 1 : bytes);
}

} // namespace

AllocationLimit::AllocationLimit(std::size_t bytes)
{
    largestAllocation = bytes;
}

AllocationLimit::~AllocationLimit()
{
    // Returns to no limit, not to an earlier one, so lifetimes must not overlap.
    largestAllocation = std::numeric_limits<std::size_t>::max();
}

void* operator new(std::size_t bytes)
{
    if (void* memory = Allocate(bytes))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t bytes)
{
    return operator new(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    return Allocate(bytes);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
