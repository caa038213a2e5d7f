#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

struct Seconds {
    double Wall = 0;
    double Cpu = 0; // of the whole process, every thread
};

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Median wall and processor times of `repeats` runs of `run`, in seconds;
// `prepare` runs untimed before each.
inline Seconds MedianTimes(
    int repeats, const std::function<void()>& run, const std::function<void()>& prepare = [] {})
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        QElapsedTimer timer;
        const double cpuBefore = ProcessCpuSeconds();
        timer.start();
        run();
        walls.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        cpus.push_back(ProcessCpuSeconds() - cpuBefore);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

// The wall time of one run of `work`, in milliseconds.
inline double Milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Median wall time of `repeats` runs of `run`, in seconds.
inline double MedianSeconds(
    int repeats, const std::function<void()>& run, const std::function<void()>& prepare = [] {})
{
    return MedianTimes(repeats, run, prepare).Wall;
}
