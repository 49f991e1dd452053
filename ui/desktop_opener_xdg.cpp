// The desktop opener of freedesktop.org desktops: xdg-open.
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "ui/desktop_opener.h"

namespace {

constexpr char kOpener[] = "xdg-open";

void ReportNotOpened(const wxString& url) { ReportAddressNotOpened(url.utf8_string()); }

// Waits for the opener without holding up the window: it ends as soon as it has handed the
// address on, or only when the browser it started is closed.
class OpenerProcess final : public wxProcess {
public:
    explicit OpenerProcess(const wxString& url) : url_(url) {}

    void OnTerminate(int, int status) override {
        if (status != 0) ReportNotOpened(url_);
        delete this;
    }

private:
    wxString url_;
};

}  // namespace

void OpenWithDesktop(const std::string& url) {
    const wxString address = wxString::FromUTF8(url);
    wxString searchPath, opener;
    if (!wxGetEnv("PATH", &searchPath) || !wxFindFileInPath(&opener, searchPath, kOpener)) {
        ReportNotOpened(address);
        return;
    }
    // An argument vector, not a command line: blanks and quotes in the address stay in it.
    const wxScopedCharBuffer program = opener.utf8_str();
    const wxScopedCharBuffer argument = address.utf8_str();
    const char* const argv[] = {program.data(), argument.data(), nullptr};
    auto* process = new OpenerProcess(address);
    if (wxExecute(argv, wxEXEC_ASYNC, process) == 0) {
        delete process;
        ReportNotOpened(address);
    }
}
