#pragma once
// What the console's own dialogs share: a size in dialog units, the active window as owner when
// the caller names none, centred on it at each run, OK (id 1), Cancel (2, and Esc) and Help (9),
// and Help, F1 and the help event all opening the dialog's page of the user guide. The dialog
// places its controls itself, where and in the order (the tab order) its layout wants them,
// each label just before the control its mnemonic leads to; OK and Cancel stand in the
// platform's order.
#include <wx/dialog.h>

#include <string>

class wxButton;

// <windows.h>, which wxWidgets includes on Windows, names a cursor IDC_HELP; the dialog's own
// control id takes the name here.
#undef IDC_HELP

class StandardDialog : public wxDialog {
public:
    enum StandardId { IDC_OK = 1, IDC_CANCEL = 2, IDC_HELP = 9 };

    // Sets the dialog up from the caller's data (PrepareToOpen), then runs it modally: wxID_OK or
    // wxID_CANCEL, as the dialog ends.
    int ShowModal() final;

protected:
    // clientSize: in dialog units; helpAnchor: the anchor of the dialog's page in the guide.
    StandardDialog(wxWindow* owner, const wxString& caption, long style, const wxSize& clientSize,
                   std::string helpAnchor);

    // Loads the controls from the caller's data at the start of each run.
    virtual void PrepareToOpen() = 0;

    // Dialog units in pixels, for placing controls.
    wxPoint DialogPoint(int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); }
    wxSize DialogSize(int width, int height) {
        return ConvertDialogToPixels(wxSize(width, height));
    }
    // OK, Cancel or Help with its text, 50 by 14 dialog units at x, y; OK is the default button.
    wxButton* AddStandardButton(StandardId id, int x, int y);
    // OK and Cancel side by side, the first at x, the second gap dialog units after it, in the
    // platform's order (ui/button_order.h), which Tab follows too. Create them after the
    // controls above them and after Help, which stands at the row's left end. Returns OK.
    wxButton* AddOkAndCancel(int x, int y, int gap);

private:
    void OnHelp(wxCommandEvent& event);
    void OnHelpEvent(wxHelpEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The control a label's mnemonic leads to: the first after the label (a text or a group
    // box) that takes the focus; null when no shown label has key as its mnemonic.
    wxWindow* ControlOfMnemonic(int key);

    std::string helpAnchor_;
};
