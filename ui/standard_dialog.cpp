#include "ui/standard_dialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <utility>

#include "ui/button_order.h"
#include "ui/help.h"
#include "ui/wx_messages.h"

namespace {
// The letter after the label's single '&', upper case; 0 for none ("&&" is a plain '&').
int MnemonicKey(const wxString& label) {
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] != '&') return wxString(label[i + 1]).Upper()[0].GetValue();
        ++i;
    }
    return 0;
}
}  // namespace

StandardDialog::StandardDialog(wxWindow* owner, const wxString& caption, long style,
                               const wxSize& clientSize, std::string helpAnchor)
    : wxDialog(owner ? owner : MessageOwner(), wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               style),
      helpAnchor_(std::move(helpAnchor)) {
    SetClientSize(ConvertDialogToPixels(clientSize));
    Bind(wxEVT_BUTTON, &StandardDialog::OnHelp, this, IDC_HELP);
    Bind(wxEVT_HELP, &StandardDialog::OnHelpEvent, this);
    SetAffirmativeId(IDC_OK);
    SetEscapeId(IDC_CANCEL);
#ifndef __WXMSW__
    // GTK sends no help event for F1: the key stands for the Help button. Windows sends its
    // help message for the key, and a second way in would open the page twice.
    wxAcceleratorEntry helpKey(wxACCEL_NORMAL, WXK_F1, IDC_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &helpKey));
    Bind(wxEVT_CHAR_HOOK, &StandardDialog::OnCharHook, this);
#endif
}

int StandardDialog::ShowModal() {
    SetReturnCode(0);
    CentreOnParent();
    PrepareToOpen();
    return wxDialog::ShowModal();
}

wxButton* StandardDialog::AddStandardButton(StandardId id, int x, int y) {
    const char* text = id == IDC_OK ? "OK" : id == IDC_CANCEL ? "Cancel" : "Help";
    auto* button = new wxButton(this, id, text, DialogPoint(x, y), DialogSize(50, 14));
    if (id == IDC_OK) button->SetDefault();
    return button;
}

wxButton* StandardDialog::AddOkAndCancel(int x, int y, int gap) {
    wxButton* ok = AddStandardButton(IDC_OK, x, y);
    wxButton* cancel = AddStandardButton(IDC_CANCEL, x + 50 + gap, y);
    const std::array<wxButton*, 2> order = InPlatformOrder(ok, cancel);
    order[0]->Move(DialogPoint(x, y));
    order[1]->Move(DialogPoint(x + 50 + gap, y));
    return ok;
}

// GTK ties a label's mnemonic to the widget created after it; a list or a multi-line field is
// a scrolled window there, which cannot take the focus, so Alt and the letter went nowhere. The
// dialog moves the focus itself for every label, before GTK looks for mnemonics.
void StandardDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetModifiers() == wxMOD_ALT) {
        if (wxWindow* control = ControlOfMnemonic(event.GetKeyCode())) {
            if (control->IsEnabled()) control->SetFocus();
            return;
        }
    }
    event.Skip();
}

wxWindow* StandardDialog::ControlOfMnemonic(int key) {
    if (key <= 0) return nullptr;
    const int wanted = wxString(wxUniChar(static_cast<unsigned>(key))).Upper()[0].GetValue();
    bool labelFound = false;
    for (wxWindow* child : GetChildren()) {
        if (!child->IsShown()) continue;
        if (labelFound && child->AcceptsFocus()) return child;
        // Not wxDynamicCast: it casts down before it checks the class, undefined for another class.
        const bool label = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxStaticBox*>(child);
        if (label && MnemonicKey(child->GetLabel()) == wanted) labelFound = true;
    }
    return nullptr;
}

void StandardDialog::OnHelp(wxCommandEvent&) { OpenHelpPage(helpAnchor_); }

void StandardDialog::OnHelpEvent(wxHelpEvent&) { OpenHelpPage(helpAnchor_); }
