/*
 * Builds the program's message box as a dialog with two parts: a row holding the theme's icon for
 * the style and the message, and below it a row of buttons. FitMessageText wraps and shortens the
 * message to fit the screen. Both constructors take the same path: text and icon first, then
 * either the style's standard buttons or the named choices, then Place. Place fits the box to its
 * sizer, widens it until the caption shows whole, and centres it. The ids of the buttons that
 * answer are kept in answers_, and OnButton ends the modal run with the id pressed.
 */
#include "ui/message_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui/button_order.h"
#include "ui/message_text.h"

namespace {

// A line is at most this many average character widths, and kMostLines caps the lines however tall
// the screen is.
constexpr int kCharsPerLine = 64;
constexpr size_t kMostLines = 24;
// Room the window manager's title bar takes besides the caption: its icon and buttons.
constexpr int kTitleBarRoom = 120;

// The flags are tested in this order, so a style with several takes the first; with none, the
// empty id makes AddIcon add no icon.
wxArtID IconArt(long style) {
    if (style & wxICON_ERROR) return wxART_ERROR;
    if (style & wxICON_EXCLAMATION) return wxART_WARNING;
    if (style & wxICON_QUESTION) return wxART_QUESTION;
    if (style & wxICON_INFORMATION) return wxART_INFORMATION;
    return wxArtID();
}

// The usable area of the display that shows window, or of the first display when window is null or
// lies on none; the box's width and height limits come from it.
wxRect ScreenArea(const wxWindow* window) {
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

MessageBoxDialog::MessageBoxDialog(wxWindow* owner, const wxString& message,
                                   const wxString& caption, long style)
    : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      message_(message) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddTextAndIcon(column, style);
    AddButtons(column, style);
    Place(column);
}

MessageBoxDialog::MessageBoxDialog(wxWindow* owner, const wxString& message,
                                   const wxString& caption, long style,
                                   const std::vector<MessageChoice>& choices, int defaultId)
    : wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      message_(message) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    AddTextAndIcon(column, style);
    AddChoices(column, choices, defaultId);
    Place(column);
}

void MessageBoxDialog::AddTextAndIcon(wxSizer* column, long style) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddIcon(row, style);
    // The icon goes in first so its width can be taken out of the room left for the text.
    AddText(row, icon_ ? icon_->GetBestSize().x : 0);
    column->Add(row, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(12)));
}

void MessageBoxDialog::Place(wxSizer* column) {
    SetSizerAndFit(column);
    // Widening comes after the fit so it compares with the fitted width, and centring comes last
    // so it uses the final size.
    KeepTheCaptionWhole();
    if (GetParent())
        CentreOnParent();
    else
        CentreOnScreen();
}

void MessageBoxDialog::AddIcon(wxSizer* row, long style) {
    const wxArtID art = IconArt(style);
    if (art.empty()) return;
    const wxBitmapBundle image = wxArtProvider::GetBitmapBundle(
        art, wxART_MESSAGE_BOX, wxArtProvider::GetNativeDIPSizeHint(wxART_MESSAGE_BOX));
    // A theme without the image leaves icon_ null, so the text gets the whole row.
    if (!image.IsOk()) return;
    icon_ = new wxStaticBitmap(this, wxID_ANY, image);
    row->Add(icon_, wxSizerFlags().Top().Border(wxRIGHT, FromDIP(12)));
}

void MessageBoxDialog::AddText(wxSizer* row, int iconWidth) {
    auto* text = new wxStaticText(this, wxID_ANY, wxEmptyString);
    const wxRect screen = ScreenArea(GetParent());
    MessageArea area;
    // For example, with characters 8 pixels wide the line is 512 pixels; a 1024-pixel screen with
    // a 48-pixel icon allows 896, so 512 stands, and never less than 120.
    area.width = std::max(FromDIP(120), std::min(text->GetCharWidth() * kCharsPerLine,
                                                 screen.width - iconWidth - FromDIP(80)));
    // At least 1 keeps the division below from dividing by zero.
    const int lineHeight = std::max(1, text->GetCharHeight());
    // For example, a screen 768 pixels high leaves 568, which gives 35 lines of 16 pixels, capped
    // at 24. A screen under 200 pixels gives 0, which FitMessageText raises to 3.
    area.lines = std::min(
        kMostLines, static_cast<size_t>(std::max(0, screen.height - FromDIP(200)) / lineHeight));
    // Measures with the control's own font, giving the running width after each character as
    // FitMessageText expects.
    const TextExtents extents = [text](const wxString& line) {
        wxScreenDC dc;
        dc.SetFont(text->GetFont());
        wxArrayInt widths;
        dc.GetPartialTextExtents(line, widths);
        return std::vector<int>(widths.begin(), widths.end());
    };
    // As text, not as a label: an '&' in a file name is no mnemonic.
    text->SetLabelText(FitMessageText(message_, area, extents));
    text_ = text;
    row->Add(text, wxSizerFlags(1).Expand());
}

void MessageBoxDialog::AddButtons(wxSizer* column, long style) {
    // Only the button flags reach the button sizer; icon and default bits are masked out.
    const long buttons = style & (wxOK | wxYES_NO | wxCANCEL);
    column->Add(CreateSeparatedButtonSizer(buttons),
                wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12)));
    const int affirmative = (buttons & wxYES) ? wxID_YES : wxID_OK;
    // Enter answers No where Yes would do what cannot be undone.
    const int initial = (buttons & wxNO) && (style & wxNO_DEFAULT) ? wxID_NO : affirmative;
    if (auto* button = dynamic_cast<wxButton*>(FindWindow(initial))) {
        button->SetDefault();
        button->SetFocus();
    }
    SetAffirmativeId(affirmative);
    // Escape and closing answer Cancel when there is one, else No, so a Yes/No box closed answers
    // No.
    SetEscapeId((buttons & wxCANCEL) ? wxID_CANCEL : (buttons & wxNO) ? wxID_NO : wxID_OK);
    // All four standard ids end the box, whichever buttons the style made.
    answers_ = {wxID_OK, wxID_YES, wxID_NO, wxID_CANCEL};
    Bind(wxEVT_BUTTON, &MessageBoxDialog::OnButton, this);
}

void MessageBoxDialog::AddChoices(wxSizer* column, const std::vector<MessageChoice>& choices,
                                  int defaultId) {
    std::vector<wxButton*> buttons;
    for (const MessageChoice& choice : choices) {
        auto* button = new wxButton(this, choice.id, choice.label);
        buttons.push_back(button);
        answers_.push_back(choice.id);
        // Only a choice whose id is defaultId becomes the default; when none matches, no button is
        // the default.
        if (choice.id == defaultId) {
            button->SetDefault();
            button->SetFocus();
        }
    }
    // Reordered before the row is filled, so the row's order is the platform's.
    PlaceCancel(buttons);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    for (wxButton* button : buttons) row->Add(button, wxSizerFlags().Border(wxLEFT, FromDIP(6)));
    column->Add(CreateSeparatedSizer(row),
                wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12)));
    SetAffirmativeId(defaultId);
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_BUTTON, &MessageBoxDialog::OnButton, this);
}

// Cancel stands where the desktop's own dialogs put it beside the answers that go ahead: before
// them on GTK, after them on Windows; Tab follows the row.
void MessageBoxDialog::PlaceCancel(std::vector<wxButton*>& buttons) {
    const auto cancel = std::find_if(buttons.begin(), buttons.end(),
                                     [](const wxButton* b) { return b->GetId() == wxID_CANCEL; });
    // Cancel alone, or no Cancel, leaves nothing to move.
    if (cancel == buttons.end() || buttons.size() < 2) return;
    wxButton* cancelButton = *cancel;
    buttons.erase(cancel);
    // Cancel is compared with the first other answer only; if the platform puts it first, it goes
    // before all the others, else after all of them.
    if (InPlatformOrder(buttons.front(), cancelButton)[0] == cancelButton)
        buttons.insert(buttons.begin(), cancelButton);
    else
        buttons.push_back(cancelButton);
    // Tab follows the final row order.
    for (size_t i = 1; i < buttons.size(); ++i) buttons[i]->MoveAfterInTabOrder(buttons[i - 1]);
}

void MessageBoxDialog::KeepTheCaptionWhole() {
    wxFont titleFont = GetFont();
    titleFont.MakeBold();
    int captionWidth = 0;
    GetTextExtent(GetTitle(), &captionWidth, nullptr, nullptr, nullptr, &titleFont);
    const int wanted = captionWidth + FromDIP(kTitleBarRoom);
    // Never wider than the screen, and the box is only ever widened.
    const int width = std::min(wanted, ScreenArea(GetParent()).width);
    if (GetSize().x < width) {
        SetMinSize(wxSize(width, GetSize().y));
        SetSize(wxSize(width, GetSize().y));
    }
}

void MessageBoxDialog::OnButton(wxCommandEvent& event) {
    const int id = event.GetId();
    // Other buttons' clicks are skipped on so their own handlers still get them.
    if (std::find(answers_.begin(), answers_.end(), id) == answers_.end()) {
        event.Skip();
        return;
    }
    EndModal(id);
}

// text_ is set by AddText in both constructors, so it is not null here.
wxString MessageBoxDialog::GetShownText() const { return text_->GetLabelText(); }
