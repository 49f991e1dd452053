#include "ui/message_text.h"

#include <wx/tokenzr.h>

#include <algorithm>

namespace {

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");
// Far more characters than any box line holds: a longer paragraph is shortened before it is
// measured, so an enormous value read from a file costs no more than this to lay out.
constexpr size_t kMaxMeasuredChars = 8192;

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t'; }
bool BreaksAfter(wxUniChar c) { return IsBlank(c) || c == '\\' || c == '/'; }

wxString ShortenedInTheMiddle(const wxString& text, size_t maxChars) {
    if (text.length() <= maxChars) return text;
    const size_t head = maxChars / 2;
    const size_t tail = maxChars - head - 1;
    return text.Left(head) + kEllipsis + text.Right(tail);
}

// The lines of one paragraph, each at most width pixels wide unless a single character is wider.
std::vector<wxString> WrapParagraph(const wxString& paragraph, int width,
                                    const TextExtents& extents) {
    std::vector<wxString> lines;
    const std::vector<int> ends = extents(paragraph);
    if (paragraph.empty() || ends.size() != paragraph.length()) {
        lines.push_back(paragraph);
        return lines;
    }
    const auto widthOf = [&](size_t from, size_t to) {  // the characters [from, to)
        return ends[to - 1] - (from > 0 ? ends[from - 1] : 0);
    };
    size_t start = 0;
    while (start < paragraph.length()) {
        size_t end = start;
        size_t lastBreak = start;
        while (end < paragraph.length() && widthOf(start, end + 1) <= width) {
            if (BreaksAfter(paragraph[end])) lastBreak = end + 1;
            ++end;
        }
        size_t cut = end;
        if (end == start) {
            cut = start + 1;  // a character wider than the whole line still takes one
        } else if (end < paragraph.length() && !IsBlank(paragraph[end]) && lastBreak > start) {
            cut = lastBreak;
        }
        wxString line = paragraph.Mid(start, cut - start);
        line.Trim(true);
        lines.push_back(line);
        start = cut;
        while (start < paragraph.length() && IsBlank(paragraph[start])) ++start;
    }
    return lines;
}

}  // namespace

wxString FitMessageText(const wxString& text, const MessageArea& area, const TextExtents& extents) {
    std::vector<wxString> lines;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        const std::vector<wxString> wrapped =
            WrapParagraph(ShortenedInTheMiddle(paragraph, kMaxMeasuredChars), area.width, extents);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();  // a closing line feed
    const size_t maxLines = std::max<size_t>(area.lines, 3);
    if (lines.size() > maxLines) {
        const size_t head = maxLines / 2;
        const size_t tail = maxLines - head - 1;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(head),
                    lines.end() - static_cast<std::ptrdiff_t>(tail));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(head), kEllipsis);
    }
    wxArrayString shown;
    for (const wxString& line : lines) shown.push_back(line);
    return wxJoin(shown, '\n', '\0');
}
