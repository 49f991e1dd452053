#include "view/open_progress.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

namespace {
// Smaller files open before anyone could read a progress figure.
constexpr size_t kShowProgressFrom = 2 * 1024 * 1024;
constexpr std::chrono::milliseconds kRepaintEvery(50);

// Lets the window repaint (and its parts answer the system) without taking input, which would
// reach a document that is being replaced.
void RepaintWindows() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}
}  // namespace

OpenProgress::OpenProgress(wxWindow& window, const wxString& title) : title_(title) {
    // Not wxDynamicCast: it casts down before it checks the class, undefined for another class.
    if (auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(&window)))
        statusBar_ = frame->GetStatusBar();
    if (statusBar_) statusBefore_ = statusBar_->GetStatusText();
}

OpenProgress::~OpenProgress() {
    if (shown_) statusBar_->SetStatusText(statusBefore_);
}

void OpenProgress::Report(size_t done, size_t total) {
    const auto now = std::chrono::steady_clock::now();
    // The first report repaints at once: what a closed file dialog left on the window goes.
    if (lastRepaint_ != std::chrono::steady_clock::time_point{} &&
        now - lastRepaint_ < kRepaintEvery)
        return;
    if (statusBar_ && total >= kShowProgressFrom) {
        statusBar_->SetStatusText(
            wxString::Format("Opening %s: %d%%", title_, static_cast<int>(done * 100 / total)));
        shown_ = true;
    }
    RepaintWindows();
    lastRepaint_ = std::chrono::steady_clock::now();
}
