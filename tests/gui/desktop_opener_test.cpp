// Help and links go through the real desktop opener: a fake xdg-open first on PATH records the
// arguments it was given and answers as it is told.
#include "ui/desktop_opener.h"

#include <wx/modalhook.h>

#include <cstdlib>
#include <filesystem>

#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"
#include "ui/help.h"

namespace {

using testing_support::ReadFileBytes;

// Puts a fake xdg-open, exiting with exitCode, first on PATH while it lives.
class FakeOpener {
public:
    explicit FakeOpener(int exitCode) : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::filesystem::path script = dir_ / "xdg-open";
        testing_support::WriteFileBytes(
            script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Record().string() + ".part\"\nmv \"" +
                        Record().string() + ".part\" \"" + Record().string() + "\"\nexit " +
                        std::to_string(exitCode) + "\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (dir_.Path().string() + ":" + oldPath_).c_str(), 1);
    }
    // An opener that does not exist: PATH holds only an empty folder.
    FakeOpener() : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", dir_.Path().c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }

    std::filesystem::path Record() const { return dir_ / "given.txt"; }
    bool Called() const { return std::filesystem::exists(Record()); }
    // The arguments it was given, one a line.
    std::string Given() const { return ReadFileBytes(Record()); }

private:
    testing_support::TempDir dir_;
    std::string oldPath_;
};

// Any dialog while it lives is a failure.
class NoDialogs : public wxModalDialogHook {
public:
    NoDialogs() { Register(); }
    ~NoDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        ADD_FAILURE() << "unexpected dialog: " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Expects the message that the page could not be opened, naming the address to open by hand.
class ExpectNotOpened : public wxExpectModalBase<MessageBoxDialog, ExpectNotOpened> {
public:
    ExpectNotOpened(const std::string& url, bool& seen) : url_(url), seen_(seen) {}

protected:
    int OnInvoked(MessageBoxDialog* box) const override {
        EXPECT_TRUE(box->GetMessage().Contains("could not be started")) << box->GetMessage();
        EXPECT_TRUE(box->GetMessage().EndsWith("\n" + wxString::FromUTF8(url_)))
            << box->GetMessage();
        seen_ = true;
        return wxID_OK;
    }

private:
    std::string url_;
    bool& seen_;
};

TEST(DesktopOpener, HelpGivesTheOpenerTheGuidesAddressWithItsAnchor) {
    ASSERT_EQ(SetUrlOpener(nullptr), nullptr) << "no test opener is left installed";
    const FakeOpener opener(0);
    const NoDialogs quiet;
    OpenHelpPage(kHelpPathRule);
    ASSERT_TRUE(PumpUntil([&] { return opener.Called(); }));
    const std::string address = HelpAddress(kHelpPathRule);
    EXPECT_EQ(opener.Given(), address + "\n") << "one argument, the anchor kept";
    // A file URL whose file exists: the guide of the source tree or the installed one.
    ASSERT_EQ(address.rfind("file://", 0), 0u);
    const std::string file = address.substr(7, address.find('#') - 7);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    PumpEvents();  // the opener's end is noticed without a word
}

TEST(DesktopOpener, AnAddressWithBlanksAndQuotesStaysOneArgument) {
    const FakeOpener opener(0);
    const NoDialogs quiet;
    const std::string url = "https://help.example/velmora docs/\"guide\".htm#Command_Lines";
    OpenWithDesktop(url);
    ASSERT_TRUE(PumpUntil([&] { return opener.Called(); }));
    EXPECT_EQ(opener.Given(), url + "\n");
    PumpEvents();
}

TEST(DesktopOpener, WhenTheOpenerFailsTheUserGetsTheAddressToOpenByHand) {
    const FakeOpener opener(4);  // xdg-open's "the action failed"
    const std::string url = HelpAddress(kHelpGettingStarted);
    bool seen = false;
    wxTEST_DIALOG(OpenHelpPage(kHelpGettingStarted);
                  ASSERT_TRUE(PumpUntil([&] { return seen; })), ExpectNotOpened(url, seen));
    EXPECT_EQ(opener.Given(), url + "\n");
}

TEST(DesktopOpener, WithoutAnOpenerTheUserGetsTheAddressToOpenByHand) {
    const FakeOpener missing;
    const std::string url = "https://help.example/velmora/docs/index.htm";
    bool seen = false;
    wxTEST_DIALOG(OpenWithDesktop(url), ExpectNotOpened(url, seen));
    EXPECT_TRUE(seen);
}

}  // namespace
