#pragma once
// How much of a document the configuration page shows. The counts in a file are untrusted: the
// page has a block for applications 1 to N ("Applications") only as far as the document holds
// pairs of such applications, and a block has rows for command lines 1 to M ("CommandLines")
// only as far as that application has command lines, so that a count of two billion builds
// nothing beyond what the file holds. No page shows more blocks and command-line rows together
// than the document has pairs that blocks show (an application's name, rule type, rule value,
// command-line count and command lines): other keys, however many, buy no empty blocks.
#include <cstdint>
#include <vector>

class CConfigManager;

class PagePlan {
public:
    PagePlan() = default;
    explicit PagePlan(CConfigManager& document) { Update(document, 1); }

    // Plans the blocks from application fromApp on again, after a change of the document that
    // left the applications before fromApp as they were.
    void Update(CConfigManager& document, int32_t fromApp);

    // The count as stored, which the page states.
    int32_t ApplicationCount() const { return count_; }
    bool HasTable() const { return count_ > 0; }
    // The page shows blocks for applications 1 to BlockCount().
    int32_t BlockCount() const { return static_cast<int32_t>(lineRows_.size()); }
    // Command-line rows of the block of app (1 to BlockCount()).
    int32_t CommandLineRows(int32_t app) const { return lineRows_[app - 1]; }
    // Command-line rows of the blocks before app's (app from 1 to BlockCount() + 1).
    int64_t CommandLineRowsBefore(int32_t app) const { return rowsBefore_[app - 1]; }

private:
    int32_t count_ = 0;
    // The first block planned without a pair of its own, or a command-line row without its
    // command line: from there on the blocks and rows are paid for by the shown pairs.
    int32_t firstUnbacked_ = INT32_MAX;
    std::vector<int32_t> lineRows_;
    std::vector<int64_t> rowsBefore_ = {0};
};
