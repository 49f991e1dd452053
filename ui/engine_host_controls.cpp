// The native controls a page can ask for by element type, with the content each one starts
// with.
#include <wx/calctrl.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "ui/engine_host.h"

namespace {

bool HasAttribute(const CreateControlRequest& request, const char* name) {
    // Only attribute names are checked, ignoring ASCII case; values play no part.
    return std::any_of(request.attributeNames.begin(), request.attributeNames.end(),
                       [&](const std::string& attribute) {
                           return platform::EqualsIgnoringAsciiCase(attribute, name);
                       });
}

wxWindow* MakeTree(wxWindow* parent, const CreateControlRequest& request) {
    // Without haslines the tree has no lines; without hasbuttons it has no expand buttons.
    long style = wxTR_SINGLE;
    style |= HasAttribute(request, "haslines") ? 0 : wxTR_NO_LINES;
    style |= HasAttribute(request, "linesatroot") ? wxTR_LINES_AT_ROOT : 0;
    style |= HasAttribute(request, "hasbuttons") ? wxTR_HAS_BUTTONS : wxTR_NO_BUTTONS;
    style |= HasAttribute(request, "editlabels") ? wxTR_EDIT_LABELS : 0;
    auto* tree = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    // Every tree starts with the same root and two sub items.
    const wxTreeItemId root = tree->AddRoot("root item");
    tree->AppendItem(root, "sub item 0");
    tree->AppendItem(root, "sub item 1");
    return tree;
}

wxWindow* MakeList(wxWindow* parent) {
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_ICON);
    // Three fixed items, each passing its own index as the image index.
    for (int item = 0; item < 3; ++item)
        list->InsertItem(item, wxString::Format("item %d", item), item);
    return list;
}

}  // namespace

int CHtmLayoutWindowEx::OnCreateControl(CreateControlRequest& request) {
    // Cleared first, so every path without a match leaves no control.
    request.control = nullptr;
    const std::wstring& type = request.type;
    // An empty or unknown type leaves control null, and the INPUT or OBJECT handler then returns
    // false.
    if (type.empty()) return 0;

    // Types are compared ignoring ASCII case, so "TreeView" matches.
    if (platform::EqualsIgnoringAsciiCase(type, L"datetime")) {
        request.control = new wxDatePickerCtrl(this, wxID_ANY);
    } else if (platform::EqualsIgnoringAsciiCase(type, L"calendar")) {
        request.control = new wxCalendarCtrl(this, wxID_ANY);
    } else if (platform::EqualsIgnoringAsciiCase(type, L"ipaddress")) {
        // No address control here: a text field holding the address stands in for it.
        request.control = new wxTextCtrl(this, wxID_ANY, "192.168.0.1");
    } else if (platform::EqualsIgnoringAsciiCase(type, L"treeview")) {
        request.control = MakeTree(this, request);
    } else if (platform::EqualsIgnoringAsciiCase(type, L"listview")) {
        request.control = MakeList(this);
    } else if (platform::EqualsIgnoringAsciiCase(type, L"richedit")) {
        request.control = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    }
    // Always returns 0; the result is carried only in request.control.
    return 0;
}
