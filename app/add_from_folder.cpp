/*
 * Adds a hash rule to the open document for each executable chosen from a folder, or from dropped
 * folders and files. AddFromFolder only asks for the folder. AddExecutables lets the user pick
 * files in a chooser, hashes them behind a cancellable progress window and hands the hashes to the
 * view in one call. It then reports the counts on the status line and any failures in a single
 * message.
 */
#include "app/add_from_folder.h"

#include <wx/dirdlg.h>

#include "config/hash_rule_batch.h"
#include "dialogs/add_from_folder_dlg.h"
#include "dialogs/hash_progress.h"
#include "platform/locale_text.h"
#include "platform/messages.h"
#include "view/config_view.h"

namespace {
const wchar_t kNoDocument[] =
    L"Create a new configuration (File > New) or open one (File > Open) before adding "
    L"applications to it.";

wxString Summary(const HashRuleBatch& batch) {
    wxString text = wxString::Format(
        "%zu application(s) added, %zu skipped (their hash is "
        "already in the configuration)",
        batch.added, batch.skipped);
    // The failure clause is added only when something failed: added 3, skipped 1, failed 0 gives
    // "3 application(s) added, 1 skipped (their hash is already in the configuration)."
    if (batch.failed > 0) text += wxString::Format(", %zu could not be added", batch.failed);
    return text + ".";
}

// One message for every file that could not be added, rather than one box per file.
void ReportFailures(const HashRuleBatch& batch) {
    if (batch.failed == 0) return;
    std::wstring text = L"These files could not be added:\n";
    for (const HashRuleAddition& file : batch.files) {
        // Only unreadable and refused files are listed; the hash problem is locale text and is
        // widened first.
        if (file.result == HashRuleAddition::Unreadable)
            text += L"\n" + file.path + L": could not calculate the file hash: " +
                    platform::LocaleToWide(file.problem);
        else if (file.result == HashRuleAddition::Refused)
            text += L"\n" + file.path + L": " + file.refusal;
    }
    platform::ShowMessage(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}
}  // namespace

void AddFromFolder(const AddFromFolderTarget& target) {
    if (!target.view.Document()) {
        platform::ShowMessage(kNoDocument);
        return;
    }
    wxDirDialog dialog(&target.owner, "Add from Folder", "",
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) return;
    AddExecutables(target, {dialog.GetPath().ToStdWstring()}, {});
}

void AddExecutables(const AddFromFolderTarget& target, std::vector<std::wstring> folders,
                    std::vector<std::wstring> files) {
    CHtmlConfigView& view = target.view;
    // Checked again because dropped files reach this directly, without AddFromFolder's check.
    if (!view.Document()) {
        platform::ShowMessage(kNoDocument);
        return;
    }
    CAddFromFolderDlg chooser(&target.owner, std::move(folders), std::move(files),
                              HashRulesBySource(*view.Document()));
    if (chooser.ShowModal() != wxID_OK || chooser.ChosenFiles().empty()) return;
    const auto hashed = HashFilesWithProgress(&target.owner, chooser.ChosenFiles());
    // An empty result means the hashing was cancelled, and no rule has been added.
    if (!hashed) {
        target.showStatus("Add from Folder was cancelled: nothing was added.");
        return;
    }
    const HashRuleBatch batch = view.AddHashRules(*hashed);
    target.showStatus(Summary(batch));
    ReportFailures(batch);
}
