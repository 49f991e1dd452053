/*
 * Asks for a token's PIN in a modal dialog and hands it to the core through PinDialogPrompt.
 * AskPin builds a CPinDlg, runs it, and calls TakePin only after OK; TakePin moves the field's
 * text into the PinBuffer and wipes the copies made on the way. PrepareToOpen builds the request
 * text afresh, then empties and focuses the field. ConfirmFinalTry asks a yes/no question whose
 * default answer is No.
 */
#include "dialogs/pin_dlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "platform/messages.h"
#include "ui/dialog_resize.h"
#include "ui/help.h"
#include "ui/message_box.h"
#include "ui/wx_messages.h"

namespace {
std::string AskText(const PinRequest& request) {
    std::string text = "Enter the PIN of the token \"" + request.tokenLabel +
                       "\" to sign the configuration with its private key.";
    // A non-empty note from PinRequestNote goes on its own line above the request.
    if (const std::string note = PinRequestNote(request); !note.empty()) text = note + "\n" + text;
    return text;
}
}  // namespace

CPinDlg::CPinDlg(wxWindow* owner, const PinRequest& request)
    : StandardDialog(owner, "Token PIN", wxDEFAULT_DIALOG_STYLE, wxSize(220, 84), kHelpTokenPin),
      request_(request) {
    const auto at = [this](int x, int y) { return DialogPoint(x, y); };
    const auto size = [this](int width, int height) { return DialogSize(width, height); };
    // Created in tab order.
    text_ = new wxStaticText(this, IDC_PIN_TEXT, wxEmptyString, at(7, 7), size(206, 32));
    WidenToFitText(new wxStaticText(this, wxID_ANY, "&PIN:", at(7, 46), size(20, 8)));
    field_ = new wxTextCtrl(this, IDC_PIN, wxEmptyString, at(32, 44), size(181, 14), wxTE_PASSWORD);
    AddStandardButton(IDC_HELP, 7, 64);
    AddOkAndCancel(109, 64, 4);
}

void CPinDlg::PrepareToOpen() {
    text_->SetLabel(wxString::FromUTF8(AskText(request_)));
    // Wraps at the 206 dialog units the text was given when it was created, so a long token label
    // stays inside the dialog.
    text_->Wrap(DialogSize(206, 0).x);
    field_->Clear();
    field_->SetFocus();
}

bool CPinDlg::TakePin(PinBuffer& pin) {
    // The text and its UTF-8 form are copies of our own (the form may live in the text's cache,
    // so the text must outlive it): both are wiped; the field's own copy goes with Clear().
    wxString value = field_->GetValue();
    const wxScopedCharBuffer utf8 = value.utf8_str();
    const bool taken = pin.Assign(std::string_view(utf8.data(), utf8.length()));
    // The buffer's data is exposed only as const, so the cast is needed to overwrite the bytes
    // with zeros.
    char* bytes = const_cast<char*>(utf8.data());
    std::fill(bytes, bytes + utf8.length(), '\0');
    for (wxString::iterator c = value.begin(); c != value.end(); ++c) *c = wxUniChar(0);
    field_->Clear();
    return taken;
}

bool PinDialogPrompt::AskPin(const PinRequest& request, PinBuffer& pin) {
    CPinDlg dialog(nullptr, request);
    // The short circuit makes TakePin run only after OK; a cancelled dialog returns false and
    // leaves pin as it was.
    return dialog.ShowModal() == wxID_OK && dialog.TakePin(pin);
}

bool PinDialogPrompt::ConfirmFinalTry(const PinRequest& request) {
    MessageBoxDialog question(
        MessageOwner(), wxString::FromUTF8(FinalTryQuestion(request.tokenLabel)),
        wxString(platform::kAppCaption), wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
    // wxNO_DEFAULT makes No the preselected answer, so the final try is spent only on an explicit
    // Yes.
    return question.ShowModal() == wxID_YES;
}
