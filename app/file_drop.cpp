#include "app/file_drop.h"

#include <wx/event.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include "platform/ascii_case.h"

namespace {
bool IsConfigurationFile(const wxString& path) {
    const std::wstring name = path.ToStdWstring();
    return name.size() > 4 && platform::EqualsIgnoringAsciiCase(
                                  std::wstring_view(name).substr(name.size() - 4), L".cfg");
}
}  // namespace

bool ConsoleFileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& fileNames) {
    if (fileNames.empty()) return false;
    // The drop finishes first: the question and the dialogs that follow are modal, and a modal
    // loop inside the desktop's drag and drop would hold the source application too.
    if (fileNames.size() == 1 && IsConfigurationFile(fileNames[0]) &&
        !wxFileName::DirExists(fileNames[0])) {
        const std::wstring path = fileNames[0].ToStdWstring();
        owner_.CallAfter([open = actions_.openConfiguration, path] { open(path); });
        return true;
    }
    std::vector<std::wstring> folders;
    std::vector<std::wstring> files;
    for (const wxString& name : fileNames)
        (wxFileName::DirExists(name) ? folders : files).push_back(name.ToStdWstring());
    owner_.CallAfter([add = actions_.addExecutables, folders, files] { add(folders, files); });
    return true;
}
