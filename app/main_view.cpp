#include "app/main_view.h"

#include <wx/html/htmlwin.h>

#include "view/engine_host.h"

CHtmLayoutWindowEx* CreateMainView(wxWindow* parent) {
    return new CHtmLayoutWindowEx(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
}
