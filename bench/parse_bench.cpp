// Reading the largest configuration text the console opens (16 MiB, about 84,000 applications)
// into a pair list, freeing it, and formatting it back, with the memory the loaded pairs hold.
// Medians of several runs.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "bench/measure.h"
#include "config/config_text.h"
#include "config/envelope.h"
#include "config/pair_list.h"

namespace {
constexpr int kRuns = 9;

void Print(const char* what, const Timing& timing) {
    std::printf("%-14s %7.1f ms processor time (%.1f ms wall)\n", what, timing.cpuMs,
                timing.wallMs);
}
}  // namespace

int main() {
    const std::string text = LargeSignedFileText(kMaxConfigFileSize);
    const double mib = static_cast<double>(text.size()) / (1024 * 1024);

    const size_t allocatedBefore = AllocatedBytes();
    auto held = std::make_unique<PairList>();
    ReadPairs(text.c_str(), *held);
    const size_t allocatedHeld = AllocatedBytes() - allocatedBefore;
    const size_t pairs = held->size();
    held.reset();

    std::vector<Timing> read, format, release;
    std::string written;
    for (int run = 0; run < kRuns; ++run) {
        auto list = std::make_unique<PairList>();
        Stopwatch stopwatch;
        ReadPairs(text.c_str(), *list);
        read.push_back(stopwatch.Elapsed());

        stopwatch.Restart();
        FormatPairLines(*list, written);
        format.push_back(stopwatch.Elapsed());

        stopwatch.Restart();
        list.reset();
        release.push_back(stopwatch.Elapsed());
    }

    std::printf("text: %.2f MiB, %zu pairs, medians of %d runs\n", mib, pairs, kRuns);
    Print("read pairs:", Median(read));
    std::printf("%-14s %7.1f ns per pair\n", "", Median(read).cpuMs * 1e6 / pairs);
    Print("free pairs:", Median(release));
    Print("format lines:", Median(format));
    std::printf("memory the loaded pairs hold: %.1f MiB\n", allocatedHeld / 1048576.0);
    // The body of the signed text, without separator and signature line, reads back whole.
    return text.compare(0, written.size(), written) == 0 ? 0 : 1;
}
