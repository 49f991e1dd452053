// Process entry of the console: one main window, run until it is closed.
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

#include "app/close_request.h"
#include "app/code_page_notice.h"
#include "app/main_frame.h"
#include "config/replaced_version.h"
#include "dialogs/pin_dlg.h"
#include "platform/messages.h"
#include "platform/trace.h"
#include "ui/wx_messages.h"

namespace {

// What the process returns: 1 after the window was closed, as the console always has; 2 when
// it could not start at all, so that a script can tell the two apart.
constexpr int kExitAfterClose = 1;
constexpr int kExitCannotStart = 2;

class VelmoraApp : public wxApp {
public:
    // wxApp::OnInit is not called: it parses the command line, and the console takes none.
    bool OnInit() override {
        wxInitAllImageHandlers();
        platform::SetMessagePresenter(&presenter_);
        SetPinPrompt(&pinPrompt_);
        // Before any document is read: every text of a file goes through this code page.
        const platform::CodePageSetting codePage = platform::SetUpDocumentCodePage(std::nullopt);
        // Every save keeps the version it replaces in the user's history.
        SetVersionHistory(UserVersionHistory());
        auto* frame = new CMainFrame();
        SetTopWindow(frame);
        frame->Show();
        if (const std::optional<std::wstring> message = CodePageSettingMessage(codePage))
            frame->CallAfter([text = *message] {
                platform::ShowMessage(text, platform::MsgButtons::Ok,
                                      platform::MsgIcon::Exclamation);
            });
        // A session ending or `kill` closes the window the way the user would, so unsaved
        // changes are asked about rather than lost.
        CloseMainWindowOnTermination(*this);
        Trace("Main window shown\n");
        return true;
    }

    int OnRun() override {
        wxApp::OnRun();
        return kExitAfterClose;
    }

    int OnExit() override {
        platform::SetMessagePresenter(nullptr);
        SetPinPrompt(nullptr);
        return wxApp::OnExit();
    }

private:
    WxMessagePresenter presenter_;
    PinDialogPrompt pinPrompt_;  // a token's PIN, asked when a save first needs it
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(VelmoraApp);

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (!wxEntryStart(argc, argv)) {
        std::fputs(
            "velmora-console: cannot open the display. The console is a windowed program: "
            "run it in a desktop session (is DISPLAY or WAYLAND_DISPLAY set?).\n",
            stderr);
        return kExitCannotStart;
    }
    int code = kExitCannotStart;
    if (wxTheApp->CallOnInit()) {
        code = wxTheApp->OnRun();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return code;
}
