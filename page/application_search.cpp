#include "page/application_search.h"

#include <algorithm>

#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "page/page_plan.h"
#include "platform/codepage.h"
#include "rules/path_codec.h"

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

// The text searched for, folded, and as bytes when it is plain ASCII: the common case, searched
// in the stored bytes themselves. In a single-byte code page or UTF-8 an ASCII byte stands only
// for itself, and no folded letter beyond ASCII folds into ASCII, so the bytes hold an ASCII text
// exactly when the text shown does. In a double-byte code page an ASCII byte may be the second
// half of a character ("\" in many Japanese ones): there the shown text is searched.
class Needle {
public:
    explicit Needle(std::wstring_view text) : folded_(FoldCaseForSearch(text)) {
        ascii_ = platform::AsciiBytesAreCharacters(platform::DocumentCodePage()) &&
                 std::all_of(folded_.begin(), folded_.end(), [](wchar_t c) { return c < 0x80; });
        if (ascii_) bytes_.assign(folded_.begin(), folded_.end());
        // A match in a shown path that is not in its stored form takes in part of a spelled-out
        // placeholder: all of it, or one of its ends (each a "%"), or lies inside it.
        spansPlaceholder_ = folded_.find(L'%') != std::wstring::npos;
        for (const std::wstring_view placeholder : RulePathPlaceholders())
            spansPlaceholder_ = spansPlaceholder_ ||
                                FoldCaseForSearch(placeholder).find(folded_) != std::wstring::npos;
    }
    // Whether the text can be in a path as shown and not in its stored form.
    bool MayMatchOnlyDecoded(std::string_view stored) const {
        // The console writes the option markers first; one elsewhere (a hand edit) is taken out
        // wherever it stands and may join the texts around it.
        size_t rest = 0;
        while (stored.substr(rest, 2) == "?o" || stored.substr(rest, 2) == "?r") rest += 2;
        if (stored.find('?', rest) != std::string_view::npos) return true;
        return spansPlaceholder_ && stored.find('*') != std::string_view::npos;
    }

    bool In(std::wstring text) const {
        for (wchar_t& c : text) c = FoldChar(c);
        return text.find(folded_) != std::wstring::npos;
    }
    bool InStored(std::string_view stored) const {
        if (!ascii_) return In(platform::DocumentToDisplay(stored));
        if (bytes_.size() > stored.size()) return false;
        const char first = bytes_[0];
        const size_t last = stored.size() - bytes_.size();
        for (size_t at = 0; at <= last; ++at) {
            if (LowerAscii(stored[at]) != first) continue;
            size_t k = 1;
            while (k < bytes_.size() && LowerAscii(stored[at + k]) == bytes_[k]) ++k;
            if (k == bytes_.size()) return true;
        }
        return false;
    }

private:
    static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    std::wstring folded_;
    bool ascii_ = false;
    bool spansPlaceholder_ = false;
    std::string bytes_;
};

// An application key built in place: a lookup per field, without a text made for each.
class KeyBuilder {
public:
    std::string_view Key(int32_t app, std::string_view suffix) {
        key_.assign("Application");
        key_.append(std::to_string(app)).append(1, '_').append(suffix);
        return key_;
    }
    std::string_view CommandLineKey(int32_t app, int32_t line) {
        Key(app, "CommandLine");
        key_.append(std::to_string(line));
        return key_;
    }

private:
    std::string key_;
};

bool ApplicationMatches(const CConfigManager& document, const PagePlan& plan, int32_t app,
                        const Needle& needle, KeyBuilder& keys) {
    const PairList& pairs = document.Pairs();
    if (const Pair* name = pairs.findPair(keys.Key(app, "name"));
        name && needle.InStored(name->value()))
        return true;
    const Pair* value = pairs.findPair(keys.Key(app, "ruleValue"));
    if (value && needle.InStored(value->value())) return true;
    // The path as the rule editor shows it: it differs from the stored form only where a marker
    // ("?o", "?r") went or a placeholder ("*p") was spelled out.
    if (value && needle.MayMatchOnlyDecoded(value->value())) {
        CRule rule;
        if (ReadRuleFromDocument(document, app, rule, CommandLinesToo::No) &&
            rule.GetRuleType() == RULE_TYPE_PATH && needle.In(rule.GetPath()))
            return true;
    }
    // The command lines of the block, as the plan bounds them, not as the file counts them.
    const int32_t lines = plan.CommandLineRows(app);
    for (int32_t line = 1; line <= lines; ++line) {
        const Pair* commandLine = pairs.findPair(keys.CommandLineKey(app, line));
        if (commandLine && needle.InStored(commandLine->value())) return true;
    }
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
    const Needle needle(text);
    KeyBuilder keys;
    for (int32_t app = 1; app <= plan.BlockCount(); ++app)
        if (ApplicationMatches(document, plan, app, needle, keys)) matches.push_back(app);
    return matches;
}

std::vector<int32_t> FindApplicationsAmong(const CConfigManager& document, const PagePlan& plan,
                                           std::wstring_view text,
                                           const std::vector<int32_t>& candidates) {
    std::vector<int32_t> matches;
    if (text.empty()) return matches;
    const Needle needle(text);
    KeyBuilder keys;
    for (const int32_t app : candidates)
        if (app >= 1 && app <= plan.BlockCount() &&
            ApplicationMatches(document, plan, app, needle, keys))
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
