// One wxApp for the whole test binary. Test discovery (--gtest_list_tests) runs without a
// display, so it returns before wx starts.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

#include "ui/wx_messages.h"

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
        << msg.utf8_string();
}

WxMessagePresenter g_presenter;

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "Cannot start wxWidgets: is there a display (DISPLAY)?\n");
        return 1;
    }
    std::setlocale(LC_ALL, "C.UTF-8");
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    platform::SetMessagePresenter(&g_presenter);

    int result = 0;
    {
#ifdef _WIN32
        // The tests drive the windows from here, with no event loop running. wxMSW's yield
        // (PumpEvents) takes each queued message to the active event loop to dispatch it; with
        // none, the first posted message (the mouse, the keys, a paint) stays at the head of the
        // queue and nothing behind it is ever dispatched. Modal dialogs still run their own loop.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
#endif
        result = RUN_ALL_TESTS();
    }
    wxEntryCleanup();
    return result;
}
