#include "app/file_drop.h"

#include <wx/event.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/messages.h"

namespace {
const wchar_t kOneConfigurationOnly[] =
    L"Drop one configuration file to open it. Configuration files are not added as "
    L"applications; drop executables or folders for Add from Folder.";

bool IsConfigurationFile(const wxString& path) {
    const std::wstring name = path.ToStdWstring();
    return name.size() > 4 && platform::EqualsIgnoringAsciiCase(
                                  std::wstring_view(name).substr(name.size() - 4), L".cfg");
}
}  // namespace

bool ConsoleFileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames) {
    if (fileNames.empty()) return false;
    std::vector<std::wstring> configurations;
    std::vector<std::wstring> folders;
    std::vector<std::wstring> files;
    for (const wxString& name : fileNames) {
        if (wxFileName::DirExists(name))
            folders.push_back(name.ToStdWstring());
        else if (IsConfigurationFile(name))
            configurations.push_back(name.ToStdWstring());
        else
            files.push_back(name.ToStdWstring());
    }
    // The drop finishes first: the question and the dialogs that follow are modal, and a modal
    // loop inside the desktop's drag and drop would hold the source application too.
    // A configuration file is a document, never an executable to add a rule for; the window
    // holds one document, so a drop of several opens none of them.
    if (!configurations.empty()) {
        if (configurations.size() > 1 || !folders.empty() || !files.empty()) {
            owner_.CallAfter([] {
                platform::ShowMessage(kOneConfigurationOnly, platform::MsgButtons::Ok,
                                      platform::MsgIcon::Exclamation);
            });
            return false;
        }
        owner_.CallAfter(
            [open = actions_.openConfiguration, path = configurations.front()] { open(path); });
        return true;
    }
    owner_.CallAfter([add = actions_.addExecutables, folders, files] { add(folders, files); });
    return true;
}
