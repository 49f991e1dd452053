#pragma once
// What the benchmarks measure with: time spent (processor time, which other programs on a
// shared machine hardly move, and wall time beside it), medians, and memory.
#include <cstddef>
#include <vector>

struct Timing {
    double cpuMs = 0;
    double wallMs = 0;
};

class Stopwatch {
public:
    Stopwatch() { Restart(); }
    void Restart();
    Timing Elapsed() const;

private:
    double cpuStart_ = 0;
    double wallStart_ = 0;
};

// The median processor and wall times of several runs, each taken on its own.
Timing Median(const std::vector<Timing>& runs);

// The median of runs timings of work.
template <class Work>
Timing MedianOfRuns(int runs, Work work) {
    std::vector<Timing> timings;
    for (int run = 0; run < runs; ++run) {
        Stopwatch stopwatch;
        work();
        timings.push_back(stopwatch.Elapsed());
    }
    return Median(timings);
}

// The process's resident memory in bytes, from /proc/self/statm.
size_t ResidentBytes();
// Bytes the allocator has handed out and not got back: unlike resident memory, not lowered by
// memory an earlier step freed and the allocator kept.
size_t AllocatedBytes();
