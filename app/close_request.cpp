#include "app/close_request.h"

#include <wx/app.h>
#include <wx/window.h>

#include <csignal>

namespace {
void CloseMainWindow(int) {
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close();
    // Nothing else may be happening on the display: make sure the idle time that deletes the
    // closed window (and so ends the loop) comes.
    wxWakeUpIdle();
}
}  // namespace

void CloseMainWindowOnTermination(wxApp& app) { app.SetSignalHandler(SIGTERM, &CloseMainWindow); }
