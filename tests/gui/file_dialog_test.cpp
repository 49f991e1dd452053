#include "ui/file_dialog.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace {

// What a file dialog reports once it closed with OK, and the path the console takes from it. The
// GTK chooser can report an empty path beside the right folder and name for a moment.
TEST(ChosenPath, ThePathElseTheFolderAndNameElseNothing) {
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString folder = sep + "home" + sep + "admin";
    const struct {
        const char* what;
        wxString path;
        wxString directory;
        wxString fileName;
        wxString chosen;
    } cases[] = {
        {"the path", folder + sep + "site.cfg", folder, "site.cfg", folder + sep + "site.cfg"},
        {"the path wins over the rest", folder + sep + "a.cfg", sep + "tmp", "b.cfg",
         folder + sep + "a.cfg"},
        {"no path yet", "", folder, "site.cfg", folder + sep + "site.cfg"},
        {"a name with blanks", "", folder, "my site.cfg", folder + sep + "my site.cfg"},
        {"no file name", "", folder, "", ""},
        {"nothing", "", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChosenPath(c.path, c.directory, c.fileName), c.chosen) << c.what;
}

}  // namespace
