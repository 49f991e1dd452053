#include "ui/button_order.h"

#include <wx/button.h>
#include <wx/sizer.h>

std::array<wxButton*, 2> InPlatformOrder(wxButton* affirmative, wxButton* cancel) {
    // The standard sizer knows the platform's order and only lends it here: the buttons stay
    // where their dialog places them, and leave the sizer when it goes. Realize also puts them
    // in that order for Tab.
    wxStdDialogButtonSizer standard;
    standard.SetAffirmativeButton(affirmative);
    standard.SetCancelButton(cancel);
    standard.Realize();
    std::array<wxButton*, 2> order = {affirmative, cancel};
    for (const wxSizerItem* item : standard.GetChildren()) {
        if (item->GetWindow() == cancel) {
            order = {cancel, affirmative};
            break;
        }
        if (item->GetWindow() == affirmative) break;
    }
    order[1]->MoveAfterInTabOrder(order[0]);
    return order;
}
