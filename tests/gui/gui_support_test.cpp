// The window-test harness itself: message boxes of the core reach wxTEST_DIALOG with their
// caption, and an unexpected dialog does not hang the run.
#include "tests/gui/gui_test_support.h"

#include "platform/messages.h"
#include "ui/help.h"

TEST(GuiHarness, CoreMessagesBecomeMessageBoxes) {
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;
    wxTEST_DIALOG(answer = platform::ShowMessage(L"Continue?", platform::MsgButtons::YesNo,
                                                 platform::MsgIcon::Exclamation),
                  ExpectMessage("Continue?", wxID_YES));
    EXPECT_EQ(answer, platform::MsgAnswer::Yes);
}

TEST(GuiHarness, HelpAddressesEndWithTheGuideAndAnchor) {
    CapturedUrls urls;
    OpenHelpPage(kHelpCommandLines);
    ASSERT_EQ(urls.Urls().size(), 1u);
    EXPECT_EQ(urls.Urls()[0], HelpSite() + "/docs/adminguide.htm#Command_Lines");
}
