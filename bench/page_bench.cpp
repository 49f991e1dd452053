// Time to build the configuration page for documents of growing size: the time per application
// must stay flat (linear generation), and 10,000 applications must take well under 100 ms.
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <string>

#include "config/config_manager.h"
#include "config/rule.h"
#include "page/config_page.h"

namespace {
constexpr int kRuns = 5;

void FillDocument(CConfigManager& document, int applications) {
    // A zeroed time and a fixed account keep the header the same for every size.
    document.InitNewDocument(std::tm{}, "host\\admin");
    for (int app = 1; app <= applications; ++app) {
        CRule rule;
        const std::wstring number = std::to_wstring(app);
        // Odd applications become hash rules and even ones recursive path rules, so each size
        // holds half of each, and every rule gets the same two command lines.
        if (app % 2) {
            rule.SetRuleType(RULE_TYPE_HASH);
            rule.SetSource(L"D:\\Admin\\Tools\\setup" + number + L".exe");
            rule.SetHashText("0x00112233445566778899aabbccddeeff00112233");
        } else {
            rule.SetRuleType(RULE_TYPE_PATH);
            rule.SetPath(L"%ProgramFiles%\\Vendor & Co\\<app" + number + L">.exe");
            rule.SetRecursive(true);
            rule.EncodePath();
        }
        rule.AddCommandLine(L"\"C:\\Program Files\\app.exe\" /install /quiet");
        rule.AddCommandLine(L"app.exe -q");
        document.AddApplication(rule);
    }
}
}  // namespace

int main() {
    // Takes the locale from the environment before any document is built or page formatted.
    std::setlocale(LC_ALL, "");
    std::printf("%8s %12s %14s %12s\n", "apps", "best ms", "ns per app", "page bytes");
    for (const int applications : {1000, 2000, 5000, 10000}) {
        CConfigManager document;
        FillDocument(document, applications);
        // The fastest of kRuns builds is kept; starting at 1e30, the first run always replaces it.
        double best = 1e30;
        size_t bytes = 0;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const std::string page = BuildConfigPage(document);
            // The duration counts seconds: 0.05 s for 10,000 applications prints 50.00 ms and 5000
            // ns per application.
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
            // Only the last run's page size is kept.
            bytes = page.size();
        }
        std::printf("%8d %12.2f %14.0f %12zu\n", applications, best * 1e3,
                    best * 1e9 / applications, bytes);
    }
    return 0;
}
