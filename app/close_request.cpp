#include "app/close_request.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace {

// Ends every modal dialog's loop with Cancel; true when there was one.
bool CancelModalDialogs() {
    bool cancelled = false;
    for (wxWindow* window : wxTopLevelWindows) {
        // Not wxDynamicCast: it casts down before it checks the class, undefined for another class.
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal()) continue;
        dialog->EndModal(wxID_CANCEL);
        cancelled = true;
    }
    return cancelled;
}

// Looks again at every tick until no modal dialog is left, then closes the main window. A
// dialog's loop and the stack frame that runs it end only after EndModal has returned, so the
// close comes a tick after the last dialog was cancelled, from the loop below it.
class CloseWhenNoDialogIsOpen final : public wxTimer {
public:
    static void Start() {
        static CloseWhenNoDialogIsOpen* pending = nullptr;
        if (!pending) pending = new CloseWhenNoDialogIsOpen(pending);
        pending->Notify();
    }

    void Notify() override {
        if (CancelModalDialogs()) {
            if (!IsRunning()) wxTimer::Start(kTickMilliseconds);
            return;
        }
        Stop();
        slot_ = nullptr;
        wxWindow* top = wxTheApp->GetTopWindow();
        // The window's question may run a loop of its own; this request is over before it.
        delete this;
        if (top) top->Close();
        // Nothing else may be happening on the display: make sure the idle time that deletes
        // the closed window (and so ends the loop) comes.
        wxWakeUpIdle();
    }

private:
    static constexpr int kTickMilliseconds = 50;
    explicit CloseWhenNoDialogIsOpen(CloseWhenNoDialogIsOpen*& slot) : slot_(slot) {}
    CloseWhenNoDialogIsOpen*& slot_;
};

}  // namespace

void RequestMainWindowClose() { CloseWhenNoDialogIsOpen::Start(); }
