#include "page/page_plan.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "config/config_manager.h"
#include "page/page_rows.h"
#include "platform/ascii_case.h"

namespace {

// The pairs of an application that its block shows, besides its command lines.
constexpr const char* kShownSuffixes[] = {"name", "ruleType", "ruleValue", "CommandLines"};

// What the document holds of its applications: the highest application number that has a pair,
// the command lines that are there, and how many pairs blocks show. Keys are read as the
// document looks them up: letters in any case, numbers without leading zeros.
struct ApplicationExtent {
    int32_t highestApp = 0;
    std::vector<std::pair<int32_t, int32_t>> commandLines;  // application, line
    int64_t shownPairs = 0;

    explicit ApplicationExtent(const PairList& pairs) {
        constexpr std::string_view kApplication = "Application";
        constexpr std::string_view kCommandLine = "CommandLine";
        pairs.forEachInInsertionOrder([&](const Pair& pair) {
            const std::string_view key = pair.key();
            if (!platform::StartsWithIgnoringAsciiCase(key, kApplication)) return;
            const size_t underscore = key.find('_', kApplication.size());
            int32_t app = 0;
            if (underscore == std::string_view::npos ||
                !ParsePositiveNumber(
                    key.substr(kApplication.size(), underscore - kApplication.size()), app))
                return;
            highestApp = std::max(highestApp, app);
            const std::string_view suffix = key.substr(underscore + 1);
            int32_t line = 0;
            if (platform::StartsWithIgnoringAsciiCase(suffix, kCommandLine) &&
                ParsePositiveNumber(suffix.substr(kCommandLine.size()), line)) {
                commandLines.emplace_back(app, line);
                ++shownPairs;
                return;
            }
            for (const char* shown : kShownSuffixes)
                if (KeysEqual(suffix, shown)) ++shownPairs;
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
    for (const char* suffix : kShownSuffixes)
        if (document.Pairs().findPair(AppKey(app, suffix))) return true;
    return false;
}

// Whether app's block shows a pair of its own and the command lines 1 to unchecked are there
// (the rows after them are known to be). A stored command-line count above 0 is a pair of the
// block. The look-ups end at the first line missing, so they stay within the pairs.
bool IsBacked(const CConfigManager& document, int32_t app, int32_t storedCount, int32_t unchecked) {
    if (storedCount <= 0 && !HasBlockPairs(document, app)) return false;
    for (int32_t line = 1; line <= unchecked; ++line)
        if (!document.Pairs().findPair(AppCommandLineKey(app, line))) return false;
    return true;
}
}  // namespace

void PagePlan::Update(CConfigManager& document, int32_t fromApp) {
    count_ = document.GetApplicationCount();
    // A sound document's counts hold, which a few look-ups show; only counts in doubt make the
    // plan read every key.
    std::optional<ApplicationExtent> extent;
    auto scanned = [&]() -> const ApplicationExtent& {
        if (!extent) extent.emplace(document.Pairs());
        return *extent;
    };
    int64_t stated = document.BoundedByPairs(count_);
    if (stated > 0 && !HasBlockPairs(document, static_cast<int32_t>(stated)))
        stated = std::min<int64_t>(stated, scanned().highestApp);
    const auto blocks = static_cast<int32_t>(stated);
    std::vector<int32_t> highestLines;

    // The blocks before fromApp keep their rows.
    const int32_t kept = std::clamp(fromApp - 1, 0, std::min(BlockCount(), blocks));
    lineRows_.resize(kept);
    rowsBefore_.resize(static_cast<size_t>(kept) + 1);
    if (firstUnbacked_ > kept) firstUnbacked_ = INT32_MAX;

    // While every block and row has its own pair, they cost no more than the shown pairs, and
    // nothing needs counting. From the first one without, each block and each row takes one of
    // the shown pairs, and what the blocks before it used is taken from them first.
    std::optional<int64_t> budget;
    auto budgetFrom = [&](int32_t app) {
        budget = scanned().shownPairs - (app - 1) - rowsBefore_[app - 1];
    };
    if (firstUnbacked_ <= kept) budgetFrom(kept + 1);

    for (int32_t app = kept + 1; app <= blocks; ++app) {
        if (budget && *budget <= 0) break;
        const int32_t storedCount = document.GetAppCommandLineCount(app);
        int32_t lines = std::max(storedCount, 0);
        const bool lastThere =
            lines > 0 && document.Pairs().findPair(AppCommandLineKey(app, lines));
        if (lines > 0 && !lastThere) {
            if (highestLines.empty()) highestLines = scanned().HighestLines(blocks);
            lines = std::min(lines, highestLines[app]);
        }
        if (!budget && !IsBacked(document, app, storedCount, lastThere ? lines - 1 : lines)) {
            firstUnbacked_ = app;
            budgetFrom(app);
            if (*budget <= 0) break;
        }
        int32_t rows = lines;
        if (budget) {
            --*budget;
            rows = static_cast<int32_t>(std::min<int64_t>(lines, *budget));
            *budget -= rows;
        }
        lineRows_.push_back(rows);
        rowsBefore_.push_back(rowsBefore_.back() + rows);
    }
}
