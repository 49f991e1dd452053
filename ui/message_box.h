#pragma once
// The program's message box: the icon its kind calls for from the desktop's icon theme, the
// caption "Velmora Professional" never cut by a narrow box, and text that never makes the box
// wider or taller than the screen, so its buttons are always in reach.
#include <wx/dialog.h>

#include <vector>

class wxButton;
class wxStaticText;

// A button of a question whose answers are named after what they do: its id, which the box
// returns, and its label.
struct MessageChoice {
    int id;
    wxString label;
};

class MessageBoxDialog final : public wxDialog {
public:
    // style: wxOK, wxYES_NO or wxYES_NO | wxCANCEL, with one of wxICON_ERROR,
    // wxICON_EXCLAMATION, wxICON_QUESTION, wxICON_INFORMATION, or none for no icon; with
    // wxNO_DEFAULT, No is the default button instead of Yes.
    // Shown modally it returns wxID_OK, wxID_YES, wxID_NO or wxID_CANCEL.
    MessageBoxDialog(wxWindow* owner, const wxString& message, const wxString& caption, long style);
    // A question answered by choices, buttons in the order given (one of them wxID_CANCEL, which
    // Escape and closing the box answer, and which stands where the platform puts Cancel: first
    // on GTK, last on Windows), with the icon style names as above. Enter answers
    // defaultId. Shown modally it returns the id of the choice.
    MessageBoxDialog(wxWindow* owner, const wxString& message, const wxString& caption, long style,
                     const std::vector<MessageChoice>& choices, int defaultId);

    const wxString& GetMessage() const { return message_; }
    // The message as the box shows it, broken into lines and perhaps shortened.
    wxString GetShownText() const;
    // The icon shown, null without one.
    const wxWindow* GetIconWindow() const { return icon_; }

private:
    void AddIcon(wxSizer* row, long style);
    void AddText(wxSizer* row, int iconWidth);
    void AddTextAndIcon(wxSizer* column, long style);
    void AddButtons(wxSizer* column, long style);
    void AddChoices(wxSizer* column, const std::vector<MessageChoice>& choices, int defaultId);
    void PlaceCancel(std::vector<wxButton*>& buttons);
    void Place(wxSizer* column);
    void KeepTheCaptionWhole();
    void OnButton(wxCommandEvent& event);

    wxString message_;
    wxWindow* icon_ = nullptr;
    wxStaticText* text_ = nullptr;
    std::vector<int> answers_;  // the ids of the buttons that end the box
};
