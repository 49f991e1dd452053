#pragma once
// What the window shows while a file opens: the busy cursor, and for a large file how far the
// opening has come, in the status bar, the window repainting meanwhile (no input is taken until
// the file is open).
#include <wx/string.h>
#include <wx/utils.h>

#include <chrono>
#include <cstddef>

class wxStatusBar;
class wxWindow;

class OpenProgress {
public:
    OpenProgress(wxWindow& window, const wxString& title);
    ~OpenProgress();
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    // done of total bytes are read.
    void Report(size_t done, size_t total);

private:
    wxBusyCursor busy_;
    wxString title_;
    wxStatusBar* statusBar_ = nullptr;
    wxString statusBefore_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastRepaint_{};
};
