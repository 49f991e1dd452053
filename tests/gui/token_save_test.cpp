// Saving with the private key on a hardware token: the key header names the token, the PIN is
// asked on the first save that needs it, and Cancel leaves the document modified.
// The window-test harness comes before the dialog scripts built on it.
// clang-format off
#include "tests/gui/gui_test_support.h"
// clang-format on
#include <wx/textctrl.h>

#include <algorithm>

#include "app/document_commands.h"
#include "app/main_frame.h"
#include "app/pane_container.h"
#include "config/config_manager.h"
#include "dialogs/pin_dlg.h"
#include "keys/key_discovery.h"
#include "keys/key_fingerprint.h"
#include "keys/key_state.h"
#include "keys/token/token_key.h"
#include "tests/support/softhsm_token.h"
#include "tests/support/test_support.h"
#include "view/config_view.h"

using testing_support::ReadFileBytes;
using testing_support::SoftHsmToken;

// Answers the PIN dialog: types pin and ends it with answer; keeps the text it showed.
template <>
class wxExpectModal<CPinDlg> : public wxExpectModalBase<CPinDlg> {
public:
    wxExpectModal(std::string pin, int answer, std::string* shown = nullptr)
        : pin_(std::move(pin)), answer_(answer), shown_(shown) {}

protected:
    int OnInvoked(CPinDlg* dialog) const override {
        if (shown_) {
            // As the user reads it: the lines the dialog wrapped joined again.
            *shown_ = dialog->FindWindow(CPinDlg::IDC_PIN_TEXT)->GetLabel().utf8_string();
            std::replace(shown_->begin(), shown_->end(), '\n', ' ');
        }
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CPinDlg::IDC_PIN))
            ->ChangeValue(wxString::FromUTF8(pin_));
        return answer_;
    }

private:
    std::string pin_;
    int answer_;
    std::string* shown_;
};

namespace {

std::string Read(const std::string& name) {
    return ReadFileBytes(std::string(VELMORA_TEST_DATA) + "/keys/" + name);
}

class TokenSaveTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = SoftHsmToken::Missing(); !missing.empty())
            GTEST_SKIP() << "no SoftHSM2 token can be made here: " << missing;
        ASSERT_EQ(token_.Problem(), "");
        ASSERT_EQ(token_.Import(Read("rsa2048-private.der")), "");
        previousPrompt_ = SetPinPrompt(&prompt_);
        frame_ = new CMainFrame([](KeyRecord& record) {
            TokenSearch search =
                FindTokenKey({{SoftHsmToken::kModule}, "", Read("rsa2048-public.der")});
            ASSERT_TRUE(search.key);
            ASSERT_TRUE(InstallTokenKey(std::move(search.key), Read("rsa2048-public.der")));
            record.PublicKeyPresent = true;
            record.PrivateKeyFound = true;
        });
        frame_->Show();
        PumpEvents();
    }
    void TearDown() override {
        if (frame_) {
            frame_->View().SetModified(false);
            frame_->Destroy();
        }
        PumpEvents();
        SetPinPrompt(previousPrompt_);
        ForgetKeys();
    }

    std::wstring Path(const std::string& name) { return (token_.Dir() / name).wstring(); }
    wxString CreateQuestion(const std::string& name) {
        return wxString(Path(name)) + "\nThis file does not exist.\nDo you want to create it?";
    }

    SoftHsmToken token_;
    PinDialogPrompt prompt_;
    PinPrompt* previousPrompt_ = nullptr;
    wxWeakRef<CMainFrame> frame_;
};

}  // namespace

TEST_F(TokenSaveTest, TheKeyHeaderNamesTheToken) {
    // The fingerprint is the token key's, the same as its public key file's.
    const std::optional<std::string> fingerprint = KeyFingerprint(Read("rsa2048-public.der"));
    ASSERT_TRUE(fingerprint);
    EXPECT_EQ(frame_->Pane().GetTitle().ToStdWstring(),
              L" [ using private key on token \"Velmora Test\" ] [ fingerprint " +
                  std::wstring(fingerprint->begin(), fingerprint->end()) + L" ]");
}

TEST_F(TokenSaveTest, ThePinIsAskedOnTheFirstSaveAndCancelKeepsTheDocumentModified) {
    frame_->Commands().New();
    frame_->View().SetModified(true);
    std::string shown;
    wxTEST_DIALOG(frame_->Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("a.cfg")),
                  ExpectMessage(CreateQuestion("a.cfg"), wxID_YES),
                  wxExpectModal<CPinDlg>("", wxID_CANCEL, &shown),
                  ExpectMessage(wxString("Could not save file.\n") + Path("a.cfg") +
                                ": no PIN was entered for the token \"Velmora Test\".\nThe file "
                                "on disk was not changed."));
    EXPECT_EQ(shown,
              "Enter the PIN of the token \"Velmora Test\" to sign the configuration with its "
              "private key.");
    EXPECT_TRUE(frame_->View().IsModified());
    EXPECT_FALSE(std::filesystem::exists(Path("a.cfg")));

    // A wrong PIN is asked again, saying so; the right one saves, and no later save asks.
    wxTEST_DIALOG(frame_->Commands().SaveAs(), wxExpectModal<wxFileDialog>(Path("a.cfg")),
                  ExpectMessage(CreateQuestion("a.cfg"), wxID_YES),
                  wxExpectModal<CPinDlg>("0000", wxID_OK),
                  wxExpectModal<CPinDlg>(SoftHsmToken::kPin, wxID_OK, &shown));
    // SoftHSM2 reports "count low" after a wrong PIN.
    EXPECT_EQ(shown,
              "Wrong PIN. The token allows only a few more tries before it locks. Enter the PIN of "
              "the token \"Velmora Test\" to sign the configuration with its private key.");
    EXPECT_FALSE(frame_->View().IsModified());
    frame_->View().SetModified(true);
    frame_->Commands().Save();
    EXPECT_FALSE(frame_->View().IsModified());

    CConfigManager saved;
    saved.SetFileName((token_.Dir() / "a.cfg").string());
    const std::string publicKey = Read("rsa2048-public.der");
    saved.SetAdministratorPublicKey({publicKey.begin(), publicKey.end()});
    EXPECT_TRUE(saved.LoadFromFile());
    EXPECT_FALSE(saved.IsSignedWithDefaultKey());
}

// The final try, which SoftHSM2 never reports, straight at the dialog's prompt.
TEST(PinDialogPrompt, TheFinalTryIsAQuestionFirstAndTheDialogSaysIt) {
    const PinRequest finalTry{"Card", 3, PinTries::FinalTry};
    PinDialogPrompt prompt;
    for (const int answer : {wxID_NO, wxID_YES}) {
        bool confirmed = answer == wxID_NO;
        // Enter answers No: a reflexive retry is what locks tokens.
        wxTEST_DIALOG(confirmed = prompt.ConfirmFinalTry(finalTry),
                      ExpectMessageBox([answer](MessageBoxDialog& box) {
                          EXPECT_EQ(box.GetMessage().utf8_string(), FinalTryQuestion("Card"));
                          EXPECT_EQ(box.GetTitle().utf8_string(), "Velmora Professional");
                          EXPECT_EQ(box.GetDefaultItem(), box.FindWindow(wxID_NO));
                          return answer;
                      }));
        EXPECT_EQ(confirmed, answer == wxID_YES);
    }
    PinBuffer pin;
    std::string shown;
    bool asked = false;
    wxTEST_DIALOG(asked = prompt.AskPin(finalTry, pin),
                  wxExpectModal<CPinDlg>("1234", wxID_OK, &shown));
    EXPECT_TRUE(asked);
    EXPECT_EQ(std::string(pin.data(), pin.size()), "1234");
    EXPECT_EQ(shown,
              "Wrong PIN. One more wrong PIN locks the token. Enter the PIN of the token \"Card\" "
              "to sign the configuration with its private key.");
}
