/*
 * Builds the page view as an HTML window with scroll bars only when needed.
 */
#include "app/main_view.h"

#include <wx/html/htmlwin.h>

#include "view/config_view.h"

CHtmlConfigView* CreateMainView(wxWindow* parent) {
    return new CHtmlConfigView(parent, wxID_ANY,
                               wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
}
