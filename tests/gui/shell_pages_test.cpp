// The shell's pages: the splash page and the program's icons.
#include "ui/shell_pages.h"

#include <wx/frame.h>

#include "tests/gui/gui_test_support.h"
#include "ui/engine_host.h"
#include "ui/help.h"

namespace {

TEST(ShellPages, TheSplashPageSaysWhatTheConsoleIs) {
    const std::string html = ShellPageHtml("SPLASH");
    EXPECT_EQ(html.find(kHelpHomePlaceholder), std::string::npos);
    EXPECT_NE(html.find("name=\"hlVel\" href=\"" + HelpHomeAddress() + "\""), std::string::npos);

    wxFrame frame(nullptr, wxID_ANY, "splash");
    CHtmLayoutWindowEx page(&frame);
    page.LoadHtml(html);
    const wxString text = page.ToText();
    for (const char* expected : {
             "Velmora Administrative Console.",
             "Create and edit Velmora's configuration files.",
             "Velmora is an operating system extension that allows the setting of group "
             "membership and privileges at the application level rather than at the user level. "
             "Such changes are made as the application is launched and are only available to the "
             "applications defined by the Velmora administrator.",
             "The privileged applications are defined by the rules you define by means of the "
             "Velmora Administrative console. Hit F1 at any time to invoke the Online Help.",
             "Click on File->New to get started!",
         }) {
        wxString flat = text;
        flat.Replace("\n", " ");
        EXPECT_TRUE(flat.Contains(expected)) << expected << "\nin:\n" << text;
    }
}

TEST(ShellPages, TheProgramHasItsIconInSeveralSizes) {
    const wxIconBundle icons = AppIcons();
    EXPECT_GE(icons.GetIconCount(), 4u);
    EXPECT_TRUE(icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).IsOk());
}

}  // namespace
