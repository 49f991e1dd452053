#include "page/page_plan.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "config/config_manager.h"
#include "page/page_rows.h"

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && KeysEqual(text.substr(0, prefix.size()), prefix);
}

// What the document holds of its applications: the highest application number that has a pair,
// and the command lines that are there. Keys are read as the document looks them up: letters in
// any case, numbers without leading zeros.
struct ApplicationExtent {
    int32_t highestApp = 0;
    std::vector<std::pair<int32_t, int32_t>> commandLines;  // application, line

    explicit ApplicationExtent(const PairList& pairs) {
        constexpr std::string_view kApplication = "Application";
        constexpr std::string_view kCommandLine = "CommandLine";
        pairs.forEachInInsertionOrder([&](const Pair& pair) {
            const std::string_view key = pair.key();
            if (!StartsWithIgnoringCase(key, kApplication)) return;
            const size_t underscore = key.find('_', kApplication.size());
            int32_t app = 0;
            if (underscore == std::string_view::npos ||
                !ParsePositiveNumber(
                    key.substr(kApplication.size(), underscore - kApplication.size()), app))
                return;
            highestApp = std::max(highestApp, app);
            const std::string_view suffix = key.substr(underscore + 1);
            int32_t line = 0;
            if (StartsWithIgnoringCase(suffix, kCommandLine) &&
                ParsePositiveNumber(suffix.substr(kCommandLine.size()), line))
                commandLines.emplace_back(app, line);
        });
    }

    // The highest command-line number that each application 1 to apps has.
    std::vector<int32_t> HighestLines(int32_t apps) const {
        std::vector<int32_t> highest(static_cast<size_t>(apps) + 1, 0);
        for (const auto& [app, line] : commandLines)
            if (app <= apps) highest[app] = std::max(highest[app], line);
        return highest;
    }
};

}  // namespace

namespace {
// Whether the document has any of the pairs the page shows for app: then the highest application
// that has pairs is app or above.
bool HasBlockPairs(const CConfigManager& document, int32_t app) {
    for (const char* suffix : {"name", "ruleType", "ruleValue", "CommandLines"})
        if (document.Pairs().findPair(AppKey(app, suffix))) return true;
    return false;
}
}  // namespace

void PagePlan::Update(CConfigManager& document, int32_t fromApp) {
    count_ = document.GetApplicationCount();
    const int64_t pairs = static_cast<int64_t>(document.Pairs().size());
    // A sound document's counts hold, which a few look-ups show; only counts in doubt make the
    // plan read every key.
    std::optional<ApplicationExtent> extent;
    auto scanned = [&]() -> const ApplicationExtent& {
        if (!extent) extent.emplace(document.Pairs());
        return *extent;
    };
    int64_t stated = std::clamp<int64_t>(std::min<int64_t>(count_, pairs), 0, INT32_MAX);
    if (stated > 0 && !HasBlockPairs(document, static_cast<int32_t>(stated)))
        stated = std::min<int64_t>(stated, scanned().highestApp);
    const auto blocks = static_cast<int32_t>(stated);
    std::vector<int32_t> highestLines;

    // The blocks before fromApp keep their rows; what they used is taken from the budget.
    const int32_t kept = std::clamp(fromApp - 1, 0, std::min(BlockCount(), blocks));
    lineRows_.resize(kept);
    rowsBefore_.resize(static_cast<size_t>(kept) + 1);
    int64_t budget = pairs - kept - rowsBefore_[kept];

    for (int32_t app = kept + 1; app <= blocks && budget > 0; ++app) {
        --budget;
        int64_t lines = std::max(document.GetAppCommandLineCount(app), 0);
        if (lines > 0 && !document.Pairs().findPair(AppCommandLineKey(app, static_cast<int32_t>(lines)))) {
            if (highestLines.empty()) highestLines = scanned().HighestLines(blocks);
            lines = std::min<int64_t>(lines, highestLines[app]);
        }
        const auto rows = static_cast<int32_t>(std::min(lines, budget));
        budget -= rows;
        lineRows_.push_back(rows);
        rowsBefore_.push_back(rowsBefore_.back() + rows);
    }
}
