#include "ui/sorted_list_box.h"

#include <wx/listbox.h>

int InsertSorted(wxListBox* list, const wxString& text) {
    // Binary search for the first entry that sorts after text.
    unsigned low = 0;
    unsigned high = list->GetCount();
    while (low < high) {
        const unsigned middle = low + (high - low) / 2;
        if (list->GetString(middle).CmpNoCase(text) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return list->Insert(text, low);
}
