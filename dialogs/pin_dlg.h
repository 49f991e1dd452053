#pragma once
// Asks for a token's PIN when a save first needs the token to sign: the token's label, that the
// last PIN was wrong and what the token still allows, and a field that shows no characters.
// Before the final try a question comes first. Installed as the core's
// PIN prompt (PinDialogPrompt) while the console runs.
#include <string>

#include "keys/token/pin_prompt.h"
#include "ui/standard_dialog.h"

class wxStaticText;
class wxTextCtrl;

class CPinDlg : public StandardDialog {
public:
    // Besides OK, Cancel and Help (StandardDialog).
    enum ControlId { IDC_PIN_TEXT = 2100, IDC_PIN = 2101 };

    CPinDlg(wxWindow* owner, const PinRequest& request);

    // After wxID_OK: moves the PIN into pin and empties the field, so the PIN stays in the
    // dialog no longer than it must. False when it does not fit.
    bool TakePin(PinBuffer& pin);

private:
    void PrepareToOpen() override;

    PinRequest request_;
    wxStaticText* text_ = nullptr;
    wxTextCtrl* field_ = nullptr;
};

class PinDialogPrompt final : public PinPrompt {
public:
    bool AskPin(const PinRequest& request, PinBuffer& pin) override;
    bool ConfirmFinalTry(const PinRequest& request) override;
};
