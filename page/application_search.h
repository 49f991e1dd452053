#pragma once
// Finding applications by a text: the console's find bar and `velmora-cfg show --find` match the
// same way. An application matches when the text stands, ignoring case, in its name, its rule
// value as stored ("*p\Tools\*"), its rule value as shown in the rule editor
// ("%ProgramFiles%\Tools\*"), or one of the command lines its block shows. Only the blocks and
// command-line rows of the page plan are read, so a count in the file never drives the search
// beyond what the document holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CConfigManager;
class PagePlan;

// text with the case of its letters folded for comparison: A-Z, the letters of Latin-1 and
// Latin Extended-A (the letters of the Western and Central European code pages), basic Greek and
// Cyrillic. Other characters stay as they are.
std::wstring FoldCaseForSearch(std::wstring_view text);

// The applications (numbers from 1, ascending) among the blocks of plan that match text. An
// empty text matches none.
std::vector<int32_t> FindApplications(const CConfigManager& document, const PagePlan& plan,
                                      std::wstring_view text);
// The same, looking only at candidates (ascending): what a longer text that begins with an
// earlier one needs, since only the earlier one's matches can match it.
std::vector<int32_t> FindApplicationsAmong(const CConfigManager& document, const PagePlan& plan,
                                           std::wstring_view text,
                                           const std::vector<int32_t>& candidates);

// The matches of one text and the one found last, moving forwards and backwards with
// wrap-around, for a find bar.
class ApplicationFinder {
public:
    struct Found {
        int32_t app = 0;       // 0: no match
        size_t ordinal = 0;    // from 1: the match's place among all matches
        size_t matches = 0;    // how many applications match
        bool wrapped = false;  // the move went past the last (or first) match to the other end
    };

    // Searches for text, narrowing the last search when text extends its text and the document
    // has not changed since (Forget). The current match becomes the first at or after the
    // previous current match, so typing on keeps the application in view while it still matches.
    Found Search(const CConfigManager& document, const PagePlan& plan, std::wstring_view text);
    Found Next();
    Found Previous();
    // The matches no longer hold (the document changed, or the bar closed).
    void Forget();

    int32_t Current() const { return current_ < matches_.size() ? matches_[current_] : 0; }
    const std::wstring& Text() const { return text_; }

private:
    Found At(size_t index, bool wrapped);

    std::wstring text_;
    bool valid_ = false;
    std::vector<int32_t> matches_;
    size_t current_ = SIZE_MAX;
};
