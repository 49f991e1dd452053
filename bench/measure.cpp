/*
 * Implements the benchmark measures. A Stopwatch reads the processor and monotonic wall clocks in
 * milliseconds at Restart and subtracts them at Elapsed. Median takes the medians of the two times
 * separately, and memory comes from /proc/self/statm and glibc's allocator.
 */
#include "bench/measure.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
double NowMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // Odd counts take the middle value and even counts average the two middle ones: {4, 1, 3, 2}
    // sorts to 1, 2, 3, 4 and gives 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace

void Stopwatch::Restart() {
    cpuStart_ = NowMs(CLOCK_PROCESS_CPUTIME_ID);
    wallStart_ = NowMs(CLOCK_MONOTONIC);
}

Timing Stopwatch::Elapsed() const {
    return {NowMs(CLOCK_PROCESS_CPUTIME_ID) - cpuStart_, NowMs(CLOCK_MONOTONIC) - wallStart_};
}

Timing Median(const std::vector<Timing>& runs) {
    std::vector<double> cpu, wall;
    for (const Timing& run : runs) {
        cpu.push_back(run.cpuMs);
        wall.push_back(run.wallMs);
    }
    return {MedianOf(cpu), MedianOf(wall)};
}

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // The second statm field counts resident pages; a file that cannot be opened or parsed gives
    // 0.
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

size_t AllocatedBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
