#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzed run with a crash that libFuzzer records, naming the broken
// invariant, when condition is false. A macro, so the message can quote the
// condition and its line.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
