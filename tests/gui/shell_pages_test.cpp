// The shell's pages: the splash page, the code page they name, and the program's icons; the
// message at start-up about a code page setting that could not be taken.
#include "ui/shell_pages.h"

#include <wx/frame.h>

#include "app/code_page_notice.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"
#include "ui/engine_host.h"
#include "ui/help.h"

namespace {

TEST(ShellPages, TheSplashPageSaysWhatTheConsoleIs) {
    const std::string html = ShellPageHtml("SPLASH");
    // The page must come with its help placeholder already replaced, and its help link must point
    // at the help home address.
    EXPECT_EQ(html.find(kHelpHomePlaceholder), std::string::npos);
    EXPECT_NE(html.find("name=\"hlVel\" href=\"" + HelpHomeAddress() + "\""), std::string::npos);

    // The HTML is rendered in a real layout window so the check reads the text a user would see,
    // not the markup.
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
        // The rendered text may break a sentence across lines, so newlines become spaces before
        // matching. The unjoined text is kept for the failure message.
        wxString flat = text;
        flat.Replace("\n", " ");
        EXPECT_TRUE(flat.Contains(expected)) << expected << "\nin:\n" << text;
    }
}

TEST(ShellPages, TheAboutBoxNamesTheCodePageOfConfigurationFiles) {
    // Without a way to set the code page, the expected name below cannot be arranged.
    if (!testing_support::CodePagesCanBeChosen())
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    // With code page 1250 in use for the test, the About page must name it as Windows-1250.
    const testing_support::CodePageInUse codePage(1250);
    wxFrame frame(nullptr, wxID_ANY, "about");
    CHtmLayoutWindowEx page(&frame);
    page.LoadHtml(ShellPageHtml("ABOUT"));
    wxString flat = page.ToText();
    flat.Replace("\n", " ");
    EXPECT_TRUE(flat.Contains("Configuration files in Windows-1250")) << flat;
}

TEST(CodePageNotice, SaysWhatCouldNotBeTakenAndWhichCodePageIsUsed) {
    platform::CodePageSetting setting;
    // A default setting has no problem recorded, so no message is produced.
    EXPECT_FALSE(CodePageSettingMessage(setting)) << "nothing to say";
    // The message quotes the problem word for word and says that Windows-1252 is used until the
    // setting is mended.
    setting.problem = "VELMORA_CODEPAGE: '12x' is not a code page number (1252, 932, ...)";
    EXPECT_EQ(CodePageSettingMessage(setting),
              L"The code page in which the workstations read configuration files could not be "
              L"taken from the settings:\n\nVELMORA_CODEPAGE: '12x' is not a code page number "
              L"(1252, 932, ...)\n\nThe console reads and writes configuration files in "
              L"Windows-1252 (code page 1252) until the setting is mended. Workstations that read "
              L"another code page would read other characters than the console shows.");
}

TEST(ShellPages, TheProgramHasItsIconInSeveralSizes) {
    const wxIconBundle icons = AppIcons();
    // FALLBACK_NONE means a 48×48 icon must exist itself, rather than a nearby size being scaled
    // or substituted.
    EXPECT_GE(icons.GetIconCount(), 4u);
    EXPECT_TRUE(icons.GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).IsOk());
}

}  // namespace
