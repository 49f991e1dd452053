#include <wx/app.h>

#include <csignal>

#include "app/close_request.h"

// `kill` and a session ending send SIGTERM; wxWidgets calls the handler from its event loop,
// where windows may be touched.
void CloseMainWindowOnTermination(wxApp& app) {
    app.SetSignalHandler(SIGTERM, [](int) { RequestMainWindowClose(); });
}
