// The window-test harness itself: message boxes of the core reach wxTEST_DIALOG with their
// caption.
#include "platform/messages.h"
#include "tests/gui/gui_test_support.h"

TEST(GuiHarness, CoreMessagesBecomeMessageBoxes) {
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;
    wxTEST_DIALOG(answer = platform::ShowMessage(L"Continue?", platform::MsgButtons::YesNo,
                                                 platform::MsgIcon::Exclamation),
                  ExpectMessage("Continue?", wxID_YES));
    EXPECT_EQ(answer, platform::MsgAnswer::Yes);
}
