/*
 * Replaces the global operator new and delete so that one atomic counter follows the bytes held at
 * any moment. Each successful allocation adds its block's size and each deletion takes the same
 * size off, so a test can compare LiveHeapBytes before and after some work.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> liveBytes{0};

// Asks the heap for the block's real size, which may exceed the request; no size needs to be
// stored beside the block, and both directions count alike.
std::size_t UsableSize(void* memory)
{
#ifdef _WIN32
    return ::_msize(memory);
#else
    return ::malloc_usable_size(memory);
#endif
}

void* Allocate(std::size_t bytes) noexcept
{
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory != nullptr)
        liveBytes.fetch_add(UsableSize(memory), std::memory_order_relaxed);
    return memory;
}

void Free(void* memory) noexcept
{
    // Deleting null is legal and changes nothing.
    if (memory == nullptr)
        return;
    // The size must be read before the block is freed.
    liveBytes.fetch_sub(UsableSize(memory), std::memory_order_relaxed);
    std::free(memory);
}

} // namespace

std::size_t LiveHeapBytes()
{
    return liveBytes.load(std::memory_order_relaxed);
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
    Free(memory);
}

void operator delete[](void* memory) noexcept
{
    Free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    Free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    Free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    Free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    Free(memory);
}
