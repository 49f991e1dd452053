#pragma once
// Lays a message out for a box that must stay on the screen: lines are broken at blanks, and a
// word too long for a line (a long path or name) is broken inside, after a path separator where
// it has one. When more lines result than the box may hold, the middle ones give way to an
// ellipsis, so the start and the end of the message (its question) stay in view.
#include <wx/string.h>

#include <functional>
#include <vector>

// The width of text up to and including each of its characters, in pixels.
using TextExtents = std::function<std::vector<int>(const wxString& text)>;

struct MessageArea {
    int width = 0;     // the widest a line may be, in pixels
    size_t lines = 0;  // the most lines shown
};

wxString FitMessageText(const wxString& text, const MessageArea& area, const TextExtents& extents);
