#pragma once
// Runs the findings of a check from wxTEST_DIALOG, as dlg_testing.h runs the rule editor:
//
//   wxTEST_DIALOG(Commands().Save(), wxExpectModal<CLintFindingsDlg>(
//                                        dlg_testing::Press<CLintFindingsDlg>(wxID_CANCEL)));
#include "tests/gui/dlg_testing.h"
// The dialog scripts first: they choose the hook that the expectations run under.
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "dialogs/lint_findings_dlg.h"

namespace dlg_testing {

using FindingsScript = std::function<int(CLintFindingsDlg&)>;

// Each row of the findings list, its columns as shown.
inline std::vector<std::vector<std::wstring>> Rows(CLintFindingsDlg& dialog) {
    std::vector<std::vector<std::wstring>> rows;
    auto* list = Find<wxListCtrl>(dialog, CLintFindingsDlg::IDC_FINDINGS);
    if (!list) return rows;
    for (long row = 0; row < list->GetItemCount(); ++row) {
        std::vector<std::wstring>& columns = rows.emplace_back();
        for (int column = 0; column < list->GetColumnCount(); ++column)
            columns.push_back(list->GetItemText(row, column).ToStdWstring());
    }
    return rows;
}

inline std::wstring Summary(CLintFindingsDlg& dialog) {
    auto* summary = Find<wxStaticText>(dialog, CLintFindingsDlg::IDC_SUMMARY);
    return summary ? summary->GetLabel().ToStdWstring() : std::wstring();
}

// Selects row as a click on it does; activate: a double-click. False when there is no such row.
inline bool ChooseRow(CLintFindingsDlg& dialog, long row, bool activate = false) {
    auto* list = Find<wxListCtrl>(dialog, CLintFindingsDlg::IDC_FINDINGS);
    if (!list || row < 0 || row >= list->GetItemCount()) return false;
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    const auto send = [list, row](wxEventType type) {
        wxListEvent event(type, CLintFindingsDlg::IDC_FINDINGS);
        event.SetEventObject(list);
        event.SetIndex(row);
        list->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LIST_ITEM_SELECTED);
    if (activate) send(wxEVT_LIST_ITEM_ACTIVATED);
    return true;
}

}  // namespace dlg_testing

// The findings shown from wxTEST_DIALOG, a script driving them inside the modal loop.
template <>
class wxExpectModal<CLintFindingsDlg> : public wxExpectModalBase<CLintFindingsDlg> {
public:
    explicit wxExpectModal(dlg_testing::FindingsScript script) : script_(std::move(script)) {}

protected:
    int OnInvoked(CLintFindingsDlg* dialog) const override {
        return dlg_testing::RunInModalLoop(*dialog, script_);
    }

private:
    dlg_testing::FindingsScript script_;
};
