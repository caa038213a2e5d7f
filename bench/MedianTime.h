#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// Median wall time of `repeats` runs of `run`, in seconds; `prepare` runs
// untimed before each.
inline double MedianSeconds(
    int repeats, const std::function<void()>& run, const std::function<void()>& prepare = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
