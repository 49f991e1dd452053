#pragma once
// What changed between a file and the document in the window, shown beside it: a window of its
// own that stays open while the administrator goes on editing, and shows the comparison as it
// was when it was made.
#include <wx/frame.h>

#include <string>

class CHtmLayoutWindowEx;

class CComparisonWindow : public wxFrame {
public:
    // page: the comparison page (page/comparison_page.h), in the documents' character set.
    CComparisonWindow(wxWindow* owner, const wxString& caption, const std::string& page);

    CHtmLayoutWindowEx& Page() const { return *page_; }

private:
    void PlaceOverOwner(wxWindow* owner);

    CHtmLayoutWindowEx* page_ = nullptr;
};
