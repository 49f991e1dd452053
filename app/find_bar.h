#pragma once
// The find bar under the page: a text field that searches the document's applications as it is
// typed, with Next and Previous. Enter (F3) finds the next match, Shift+Enter (Shift+F3) the
// previous one, Esc closes the bar. The status bar says which match of how many is marked, that
// the search went on from the other end, or "No match".
#include <wx/panel.h>

#include <functional>

#include "page/application_search.h"

class CHtmlConfigView;
class wxTextCtrl;

class FindBar : public wxPanel {
public:
    using StatusLine = std::function<void(const wxString&)>;
    FindBar(wxWindow* parent, CHtmlConfigView& view, StatusLine status);

    // Shows the bar with its text selected and the focus in it; a text already there is
    // searched again, the document may have changed.
    void Open();
    // Hides the bar, takes the mark off the page and gives the focus back to the page.
    void Close();
    void FindNext();
    void FindPrevious();

    wxTextCtrl& Text() const { return *text_; }

    // "3 of 17", with the wrap-around said when the search went on from the other end; "No
    // match" when nothing matches.
    static wxString StatusText(const ApplicationFinder::Found& found, bool backwards);

private:
    void Search();
    void Report(const ApplicationFinder::Found& found, bool backwards);
    void OnKey(wxKeyEvent& event);

    CHtmlConfigView& view_;
    StatusLine status_;
    wxTextCtrl* text_ = nullptr;
};
