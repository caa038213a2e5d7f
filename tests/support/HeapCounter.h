#pragma once

#include <cstddef>

// Bytes allocated through operator new and not yet deleted, as malloc holds
// them for this process. A test program that uses it replaces the global
// operator new and delete.
std::size_t LiveHeapBytes();
