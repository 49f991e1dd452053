#include "ui/standard_dialog.h"

#include <wx/accel.h>
#include <wx/button.h>

#include <utility>

#include "ui/button_order.h"
#include "ui/help.h"
#include "ui/wx_messages.h"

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

void StandardDialog::OnHelp(wxCommandEvent&) { OpenHelpPage(helpAnchor_); }

void StandardDialog::OnHelpEvent(wxHelpEvent&) { OpenHelpPage(helpAnchor_); }
