// The shell's "open" verb: the user's default browser, as Explorer opens a link.
#include <shellapi.h>
#include <windows.h>
#include <wx/string.h>

#include "ui/desktop_opener.h"

void OpenWithDesktop(const std::string& url) {
    const std::wstring address = wxString::FromUTF8(url).ToStdWstring();
    // ShellExecuteW reports success with a value above 32.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32) ReportAddressNotOpened(url);
}
