#pragma once
// The about box: the ABOUT page (logo and a link to the help site) above an OK button.
#include <wx/dialog.h>

class CHtmLayoutWindowEx;
class EngineHyperlinkEvent;

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* owner);

    CHtmLayoutWindowEx& Page() const { return *page_; }

    // Height of the strip under the page that holds the OK button (more if the button is
    // taller).
    static constexpr int kButtonStripHeight = 36;

private:
    void OnHyperlink(EngineHyperlinkEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CHtmLayoutWindowEx* page_ = nullptr;
};
