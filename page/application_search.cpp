#include "page/application_search.h"

#include <algorithm>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "page/page_plan.h"
#include "platform/codepage.h"

namespace {

// The lower-case form of one character, for the letters FoldCaseForSearch names. A fixed table
// rather than the C library's towlower: that one follows the process's locale, and the console
// and the tool must find the same applications wherever they run.
wchar_t FoldChar(wchar_t c) {
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80) return u >= 'A' && u <= 'Z' ? static_cast<wchar_t>(u + 0x20) : c;
    // Latin-1: À to Þ, but not the multiplication sign.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x100 && u <= 0x17F) {
        // Latin Extended-A pairs capital and small letters, capital first, except where the
        // pairing shifts by one (after the dotless i and after ŀ) and the stray Ÿ.
        if (u == 0x178) return static_cast<wchar_t>(0xFF);
        if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return c;
        const bool oddCapitals = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        if (oddCapitals ? (u % 2 == 1) : (u % 2 == 0)) return static_cast<wchar_t>(u + 1);
        return c;
    }
    if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) return static_cast<wchar_t>(u + 0x20);  // Greek
    if (u >= 0x410 && u <= 0x42F) return static_cast<wchar_t>(u + 0x20);                // Cyrillic
    if (u >= 0x400 && u <= 0x40F) return static_cast<wchar_t>(u + 0x50);
    return c;
}

bool Holds(std::wstring text, std::wstring_view foldedNeedle) {
    for (wchar_t& c : text) c = FoldChar(c);
    return text.find(foldedNeedle) != std::wstring::npos;
}

bool HoldsStored(const std::string& stored, std::wstring_view foldedNeedle) {
    return Holds(platform::AnsiToDisplayText(stored), foldedNeedle);
}

bool ApplicationMatches(const CConfigManager& document, const PagePlan& plan, int32_t app,
                        std::wstring_view foldedNeedle) {
    std::string text;
    if (document.GetAppName(app, text) && HoldsStored(text, foldedNeedle)) return true;
    if (document.GetAppRuleValue(app, text) && HoldsStored(text, foldedNeedle)) return true;
    // The path as the rule editor shows it, placeholders spelled out. Command lines come from
    // the plan's rows below, not from the count the file states.
    CRule rule;
    if (ReadRuleFromDocument(document, app, rule, CommandLinesToo::No) &&
        rule.GetRuleType() == RULE_TYPE_PATH && Holds(rule.GetPath(), foldedNeedle))
        return true;
    const int32_t lines = plan.CommandLineRows(app);
    for (int32_t line = 1; line <= lines; ++line)
        if (document.GetAppCommandLine(app, line, text) && HoldsStored(text, foldedNeedle))
            return true;
    return false;
}

}  // namespace

std::wstring FoldCaseForSearch(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& c : folded) c = FoldChar(c);
    return folded;
}

std::vector<int32_t> FindApplications(const CConfigManager& document, const PagePlan& plan,
                                      std::wstring_view text) {
    std::vector<int32_t> matches;
    if (text.empty()) return matches;
    const std::wstring needle = FoldCaseForSearch(text);
    for (int32_t app = 1; app <= plan.BlockCount(); ++app)
        if (ApplicationMatches(document, plan, app, needle)) matches.push_back(app);
    return matches;
}

std::vector<int32_t> FindApplicationsAmong(const CConfigManager& document, const PagePlan& plan,
                                           std::wstring_view text,
                                           const std::vector<int32_t>& candidates) {
    std::vector<int32_t> matches;
    if (text.empty()) return matches;
    const std::wstring needle = FoldCaseForSearch(text);
    for (const int32_t app : candidates)
        if (app >= 1 && app <= plan.BlockCount() && ApplicationMatches(document, plan, app, needle))
            matches.push_back(app);
    return matches;
}

// ---- the finder ----

ApplicationFinder::Found ApplicationFinder::Search(const CConfigManager& document,
                                                   const PagePlan& plan, std::wstring_view text) {
    const int32_t previous = Current();
    const bool narrows =
        valid_ && !text_.empty() && text.size() >= text_.size() &&
        FoldCaseForSearch(text.substr(0, text_.size())) == FoldCaseForSearch(text_);
    matches_ = narrows ? FindApplicationsAmong(document, plan, text, matches_)
                       : FindApplications(document, plan, text);
    text_ = std::wstring(text);
    valid_ = true;
    if (matches_.empty()) {
        current_ = SIZE_MAX;
        return {};
    }
    const auto at = std::lower_bound(matches_.begin(), matches_.end(), previous);
    if (at == matches_.end()) return At(0, previous > 0);
    return At(static_cast<size_t>(at - matches_.begin()), false);
}

ApplicationFinder::Found ApplicationFinder::Next() {
    if (matches_.empty()) return {};
    if (current_ >= matches_.size()) return At(0, false);
    if (current_ + 1 == matches_.size()) return At(0, true);
    return At(current_ + 1, false);
}

ApplicationFinder::Found ApplicationFinder::Previous() {
    if (matches_.empty()) return {};
    if (current_ >= matches_.size() || current_ == 0) return At(matches_.size() - 1, current_ == 0);
    return At(current_ - 1, false);
}

void ApplicationFinder::Forget() {
    valid_ = false;
    matches_.clear();
    current_ = SIZE_MAX;
}

ApplicationFinder::Found ApplicationFinder::At(size_t index, bool wrapped) {
    current_ = index;
    return {matches_[index], index + 1, matches_.size(), wrapped};
}
