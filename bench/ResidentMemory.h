#pragma once

#include <fstream>
#include <string>

// The process's resident memory in KiB, as the system counts it
// (/proc/self/status); 0 where that cannot be read.
inline long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}
