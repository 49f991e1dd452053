// Reading the largest configuration text the console opens (16 MiB, about 84,000 applications)
// into a pair list, freeing it, and formatting it back, with the memory the loaded pairs hold.
// Medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "config/config_text.h"
#include "config/envelope.h"
#include "config/pair_list.h"

namespace {
constexpr int kRuns = 9;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double MedianMs(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1e3;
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

    std::vector<double> read, release, format;
    std::string written;
    for (int run = 0; run < kRuns; ++run) {
        auto list = std::make_unique<PairList>();
        auto start = std::chrono::steady_clock::now();
        ReadPairs(text.c_str(), *list);
        read.push_back(SecondsSince(start));

        start = std::chrono::steady_clock::now();
        FormatPairLines(*list, written);
        format.push_back(SecondsSince(start));

        start = std::chrono::steady_clock::now();
        list.reset();
        release.push_back(SecondsSince(start));
    }

    std::printf("text: %.2f MiB, %zu pairs, medians of %d runs\n", mib, pairs, kRuns);
    std::printf("read pairs:   %7.1f ms (%.1f ns per pair)\n", MedianMs(read),
                MedianMs(read) * 1e6 / static_cast<double>(pairs));
    std::printf("free pairs:   %7.1f ms\n", MedianMs(release));
    std::printf("format lines: %7.1f ms\n", MedianMs(format));
    std::printf("memory the loaded pairs hold:  %.1f MiB\n", allocatedHeld / 1048576.0);
    // The body of the signed text, without separator and signature line, reads back whole.
    return text.compare(0, written.size(), written) == 0 ? 0 : 1;
}
