// lint and diff over a document of a quarter of the largest the console opens (4 MiB, about
// 21,000 applications), and lint over a hostile one of the same size: every rule recursive, on
// one folder, so that each path has every other rule above it. Medians of several runs.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/large_document.h"
#include "bench/measure.h"
#include "config/config_manager.h"
#include "config/document_diff.h"
#include "config/envelope.h"
#include "config/lint.h"

namespace {
constexpr int kRuns = 3;

void Print(const char* what, const Timing& timing) {
    std::printf("%-34s %8.1f ms processor time (%.1f ms wall)\n", what, timing.cpuMs,
                timing.wallMs);
}

template <class Work>
Timing Measure(Work work) {
    return MedianOfRuns(kRuns, work);
}

// Recursive path rules with wildcard patterns, all on %ProgramFiles%\Vendor\, to the same size.
int FillOneFolder(CConfigManager& document, size_t maxFileBytes) {
    document.InitNewDocument();
    int apps = 0;
    for (size_t bytes = 200; bytes + 512 <= maxFileBytes; bytes += 150) {
        const std::string n = "Application" + std::to_string(++apps) + "_";
        document.Pairs().addPair(n + "name", "x");
        document.Pairs().addPair(n + "ruleType", "path");
        document.Pairs().addPair(n + "ruleValue",
                                 "?r?o*p\\Vendor\\*" + std::to_string(apps) + "*.exe");
    }
    document.SetApplicationCount(apps);
    return apps;
}
}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CConfigManager large, same;
    const int apps = FillLargeDocument(large, kMaxConfigFileSize / 4);
    FillLargeDocument(same, kMaxConfigFileSize / 4);
    std::printf("%d applications, %zu pairs\n", apps, large.Pairs().size());
    size_t findings = 0;
    Print("lint:", Measure([&] { findings = LintDocument(large).size(); }));
    std::printf("  %zu findings\n", findings);
    Print("diff with an equal document:", Measure([&] { DiffDocuments(large, same); }));

    CConfigManager hostile;
    const int hostileApps = FillOneFolder(hostile, kMaxConfigFileSize / 4);
    std::printf("%d recursive rules on one folder\n", hostileApps);
    Print("lint:", Measure([&] { findings = LintDocument(hostile).size(); }));
    std::printf("  %zu findings\n", findings);
    return 0;
}
