#include "ui/button_order.h"

#include <wx/button.h>
#include <wx/sizer.h>

std::array<wxButton*, 2> InPlatformOrder(wxButton* affirmative, wxButton* cancel) {
    // The standard sizer knows the platform's order and only lends it here: the buttons stay
    // where their dialog places them, and leave the sizer when it goes.
    wxStdDialogButtonSizer standard;
    standard.SetAffirmativeButton(affirmative);
    standard.SetCancelButton(cancel);
    standard.Realize();
    for (const wxSizerItem* item : standard.GetChildren()) {
        if (item->GetWindow() == cancel) return {cancel, affirmative};
        if (item->GetWindow() == affirmative) return {affirmative, cancel};
    }
    return {affirmative, cancel};
}
