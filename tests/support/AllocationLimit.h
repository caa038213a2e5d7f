#pragma once

#include <cstddef>

// While one lives, every allocation through operator new of more than
// `bytes` bytes throws std::bad_alloc, as when memory runs out. A test
// program that uses it replaces the global operator new and delete.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};
