// New, Open, Save and Save As with the check before every save, the question that guards every
// command that would drop unsaved changes, the window caption that names the document, and
// the check and comparison of the document in the window.
#include "app/document_commands.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/weakref.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/command_ids.h"
#include "app/command_texts.h"
#include "app/main_frame.h"
#include "config/config_manager.h"
#include "config/document_diff.h"
#include "config/document_signer.h"
#include "config/lint.h"
#include "config/load_refusal.h"
#include "config/replaced_version.h"
#include "config/version_history.h"
#include "dialogs/comparison_window.h"
#include "dialogs/history_dlg.h"
#include "dialogs/lint_findings_dlg.h"
#include "keys/key_state.h"
#include "page/comparison_page.h"
#include "platform/locale_text.h"
#include "platform/messages.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/wx_messages.h"
#include "view/config_view.h"

namespace {

const char kFilter[] = "Velmora Configuration Files (*.cfg)|*.cfg";
const wchar_t kReadError[] = L"Error reading file. Is the configuration file signed?\n";
// The answers to a save over a file that changed on disk, besides Cancel.
constexpr int kCompareAnswer = wxID_HIGHEST + 1;
constexpr int kOverwriteAnswer = wxID_HIGHEST + 2;

platform::MsgAnswer Ask(const wxString& text, platform::MsgButtons buttons,
                        platform::MsgDefault defaultAnswer = platform::MsgDefault::First) {
    return platform::ShowMessage(text.ToStdWstring(), buttons, platform::MsgIcon::Exclamation,
                                 defaultAnswer);
}

// What the status bar tells after a save: the file, how many applications it holds and which
// key signed it, so that a save with the default key does not pass unnoticed.
wxString SavedStatusText(const wxString& fileName, int32_t applications, bool defaultKey) {
    return wxString::Format("Saved %s: %d application%s, signed with the %s", fileName,
                            applications, applications == 1 ? "" : "s",
                            defaultKey ? "default key" : "administrator's key");
}

class ConsoleDocumentCommands final : public DocumentCommands {
public:
    ConsoleDocumentCommands(CMainFrame& frame, CHtmlConfigView& view)
        : frame_(frame), view_(view) {}

    void New() override {
        if (!QuerySaveChanges()) return;
        view_.NewDocument();
        CloseFindings();
        UpdateCaption();
        ShowReady();
    }

    void Open() override {
        if (!QuerySaveChanges()) return;
        wxFileDialog dialog(&frame_, "Open", lastFolder_, "", kFilter,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return;
        const wxString path = ChosenPath(dialog);
        if (!path.empty()) lastFolder_ = wxFileName(path).GetPath();
        if (!path.empty()) OpenChosen(path);
    }

    void OpenFile(const std::wstring& path) override {
        if (QuerySaveChanges()) OpenChosen(path);
    }

    void OpenChosen(const wxString& path) {
        // A file that does not open changes nothing: the document, its name, its page and the
        // caption stay as they were.
        LoadResult failure;
        if (!view_.LoadDocument(path.ToStdWstring(), &failure)) {
            if (!OfferUnfinishedSave(path, failure)) ShowReadError(path, failure);
            return;
        }
        CloseFindings();
        UpdateCaption();
        ShowReady();
    }

    // The findings of a check name applications of the document checked, not of another.
    void CloseFindings() {
        if (findings_) findings_->Destroy();
    }

    void Save() override {
        if (!view_.Document() || !view_.IsModified()) {
            platform::ShowMessage(L"Nothing to save.");
            return;
        }
        if (!CheckBeforeSave()) return;
        if (view_.FilePath().empty()) {
            if (SaveDocumentAs()) UpdateCaption();
            return;
        }
        if (!MaySignWithDefaultKey(view_.FilePath())) return;
        const std::optional<OpenDocument::ChangedFile> changed = AskIfChangedOnDisk();
        if (!changed) return;
        // A failure is told by the writer, in one box naming the file; the flag stays set.
        if (view_.SaveDocument(view_.FilePath(), *changed)) ShowSaved();
    }

    void SaveAs() override {
        if (!view_.Document()) {  // before any New or Open there is nothing to write
            platform::ShowMessage(L"Nothing to save.");
            return;
        }
        if (CheckBeforeSave() && SaveDocumentAs()) UpdateCaption();
    }

    void CheckConfiguration() override {
        if (!view_.Document()) {
            platform::ShowMessage(L"Nothing to check.");
            return;
        }
        // One list at a time: a new check replaces the last one's findings.
        CloseFindings();
        findings_ = new CLintFindingsDlg(&frame_, LintDocument(*view_.Document()),
                                         CLintFindingsDlg::Purpose::Check);
        CHtmlConfigView& view = view_;
        findings_->ShowModeless([&view](int32_t app) { view.SelectApplication(app); });
    }

    void CompareWith() override {
        if (!view_.Document()) {
            platform::ShowMessage(L"Nothing to compare.");
            return;
        }
        wxFileDialog dialog(&frame_, "Compare With", "", "", kFilter,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK) return;
        const wxString path = ChosenPath(dialog);
        if (!path.empty()) ShowComparison(path, wxFileName(path).GetFullName());
    }

    // Shows, in a window of its own, what changed from the file at path (shown by title) to the
    // document in the window; tells why when the file does not open.
    void ShowComparison(const wxString& path, const wxString& title) {
        // Read as Open reads a file: one that does not verify is no policy to compare with.
        LoadResult failure;
        const std::unique_ptr<CConfigManager> before =
            view_.ReadDocument(path.ToStdWstring(), &failure);
        if (!before) {
            ShowReadError(path, failure);
            return;
        }
        // Both may carry the same name: the document in the window was opened from that file.
        // The window's document is compared as a save would write it, signed with the key the
        // header names.
        const wxString windowTitle = wxString(view_.FileTitle()) + " in the window";
        const std::string page = BuildComparisonPage(
            DiffDocuments(*before, SignerOf(*before), *view_.Document(), SigningKeyInUse()),
            title.ToStdWstring(), windowTitle.ToStdWstring());
        auto* window =
            new CComparisonWindow(&frame_, "Changes from " + title + " to " + windowTitle, page);
        window->Show();
    }

    void ShowHistory() override {
        const VersionHistory* history = CurrentVersionHistory();
        if (!view_.Document() || view_.FilePath().empty() || !history) {
            platform::ShowMessage(history ? L"The document has no file yet, so no history."
                                          : L"There is no history: the system names no folder "
                                            L"for it.");
            return;
        }
        const std::string file = platform::WideToLocale(view_.FilePath());
        CHistoryDlg dialog(&frame_, view_.FileTitle(), history->VersionsOf(file),
                           history->TotalSize(), history->Limits().maxTotalBytes);
        if (dialog.ShowModal() != wxID_OK || !dialog.ChosenVersion()) return;
        const KeptVersion version = *dialog.ChosenVersion();
        const wxString versionPath = platform::LocaleToWide(history->VersionFile(file, version.id));
        const wxString title = "the version replaced " + ReplacedAtText(version.replacedAt);
        if (dialog.Chosen() == CHistoryDlg::Choice::Compare) {
            ShowComparison(versionPath, title);
            return;
        }
        if (QuerySaveChanges()) RestoreVersion(versionPath, view_.FilePath());
    }

    bool QuerySaveChanges() override {
        if (!view_.IsModified()) return true;
        switch (Ask(wxString::Format("Save changes to %s ?", wxString(view_.FileTitle())),
                    platform::MsgButtons::YesNoCancel)) {
            case platform::MsgAnswer::No:
                return true;
            case platform::MsgAnswer::Yes:
                // A check answered Cancel keeps the document, as Cancel here would.
                return CheckBeforeSave() && SaveDocumentAs();
            default:
                return false;
        }
    }

private:
    // The version at versionPath (a file of the history) becomes the document in the window,
    // named path and modified: nothing is written until the administrator saves. Told why
    // when it does not verify.
    bool RestoreVersion(const wxString& versionPath, const std::wstring& path) {
        LoadResult failure;
        std::unique_ptr<CConfigManager> version =
            view_.ReadDocument(versionPath.ToStdWstring(), &failure);
        if (!version) {
            ShowReadError(versionPath, failure);
            return false;
        }
        view_.TakeVersion(std::move(version), path);
        UpdateCaption();
        return true;
    }

    // A file that did not open because a save of it was cut short while it wrote (the process
    // ended): the history holds what it replaced, offered back. True when the administrator
    // was asked.
    bool OfferUnfinishedSave(const wxString& path, const LoadResult& failure) {
        const VersionHistory* history = CurrentVersionHistory();
        if (!history || failure.status == LoadResult::CannotOpen) return false;
        const std::string file = platform::WideToLocale(path.ToStdWstring());
        const std::optional<KeptVersion> version = history->UnfinishedSaveOf(file);
        if (!version) return false;
        const wxString question = wxString::Format(
            "%s does not open: a save of it did not finish, and may have left it damaged.\n"
            "The history holds the version that save was replacing, replaced %s by %s.\n"
            "Do you want to restore it? It opens as a modified document; nothing is written "
            "until you save.",
            path, ReplacedAtText(version->replacedAt), version->replacedBy);
        if (Ask(question, platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes &&
            RestoreVersion(platform::LocaleToWide(history->VersionFile(file, version->id)),
                           path.ToStdWstring()))
            return true;
        ShowReadError(path, failure);
        return true;
    }

    // The console's words, then the file and why it did not open, as velmora-cfg says it.
    void ShowReadError(const wxString& path, const LoadResult& failure) {
        const KeyState& keys = GetKeyState();
        const std::string reason = LoadRefusalReason(
            failure, {reinterpret_cast<const char*>(keys.publicKey.data()), keys.publicKeyLength},
            !frame_.Keys().unreadablePublicKeys.empty());
        platform::ShowMessage(
            kReadError + path.ToStdWstring() + L": " + platform::LocaleToWide(reason),
            platform::MsgButtons::Ok, platform::MsgIcon::Stop);
    }

    // The check before a save: true to go on. Errors and warnings are shown first; notes alone
    // let the save through unasked.
    bool CheckBeforeSave() {
        if (!view_.Document()) return true;
        std::vector<LintFinding> findings = LintDocument(*view_.Document());
        if (!CLintFindingsDlg::HoldsUpSave(findings)) return true;
        CLintFindingsDlg dialog(&frame_, std::move(findings),
                                CLintFindingsDlg::Purpose::BeforeSave);
        const bool saveAnyway = dialog.ShowModal() == wxID_OK;
        ShowChosenApplication(dialog);
        return saveAnyway;
    }

    void ShowChosenApplication(const CLintFindingsDlg& dialog) {
        if (dialog.ChosenApplication() > 0) view_.SelectApplication(dialog.ChosenApplication());
    }

    // Asks for a name and writes the document there. True only when the file was written.
    bool SaveDocumentAs() {
        bool written = false;
        wxString path;
        if (ChooseSavePath(path) && MaySignWithDefaultKey(path)) {
            const std::optional<OpenDocument::ChangedFile> changed =
                IsOwnFile(path) ? AskIfChangedOnDisk() : OpenDocument::ChangedFile::Refuse;
            // A failure is told by the writer, in one box naming the file; on success the
            // document takes the new name.
            if (changed) written = view_.SaveDocument(path.ToStdWstring(), *changed);
        }
        if (written) ShowSaved();
        UpdateCaption();
        return written;
    }

    // A document that carries the administrator's signature is signed with the default key
    // only knowingly, and never over its own file or another that carries that signature:
    // workstations would refuse what replaced it. True to write; false after telling why not, or
    // when the administrator answered No.
    bool MaySignWithDefaultKey(const wxString& path) {
        if (!view_.Document() || !view_.Document()->IsSignedWithAdministratorKey() ||
            !SigningFallsBackToDefaultKey())
            return true;
        const std::string file = platform::WideToLocale(path.ToStdWstring());
        if (wxFileName(path).SameAs(wxFileName(view_.FilePath())) ||
            FileCarriesAdministratorSignature(file)) {
            const SaveResult refused{SaveResult::KeepsAdministratorSignature,
                                     AdministratorKeyFingerprint(), file};
            platform::ShowMessage(SaveFailureMessage(refused), platform::MsgButtons::Ok,
                                  platform::MsgIcon::Stop);
            return false;
        }
        return Ask(path +
                       "\nThis configuration was signed with your private key, which the console "
                       "did not find when it started. Saved here, it is signed with the default "
                       "key, which workstations that hold your public key refuse.\nDo you want "
                       "to save it signed with the default key?",
                   platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes;
    }

    bool IsOwnFile(const wxString& path) const {
        return !view_.FilePath().empty() && wxFileName(path).SameAs(wxFileName(view_.FilePath()));
    }

    // Before a save over the document's own file, which someone else may have written since the
    // document was opened or saved. What to tell the writer: Refuse when the file is as the
    // document left it (a write that comes in between is still refused), Overwrite when the
    // administrator chose to replace it; nothing to write on Cancel, or on Compare, which shows
    // the changes in their window and leaves the document modified: the administrator saves
    // again, and is asked again, once they have looked.
    std::optional<OpenDocument::ChangedFile> AskIfChangedOnDisk() {
        if (!view_.FileChangedOnDisk()) return OpenDocument::ChangedFile::Refuse;
        const wxString title = view_.FileTitle();
        MessageBoxDialog question(MessageOwner(),
                                  title + " was changed on disk since you opened it.",
                                  platform::kAppCaption, wxICON_EXCLAMATION,
                                  {{kCompareAnswer, "&Compare"},
                                   {kOverwriteAnswer, "&Overwrite"},
                                   {wxID_CANCEL, "Cancel"}},
                                  wxID_CANCEL);
        switch (question.ShowModal()) {
            case kOverwriteAnswer:
                return OpenDocument::ChangedFile::Overwrite;
            case kCompareAnswer:
                ShowComparison(view_.FilePath(), title + " on disk");
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // The Save As dialog, with the questions before replacing a file or creating a new one. A
    // document with a file proposes that file; a new one "velmora" where the dialog was last.
    bool ChooseSavePath(wxString& path) {
        const wxFileName known(view_.FilePath());
        const bool named = !view_.FilePath().empty();
        const wxString folder = !lastFolder_.empty() ? lastFolder_
                                : named              ? known.GetPath()
                                                     : wxString();
        wxFileDialog dialog(&frame_, "Save As", folder,
                            named ? known.GetFullName() : wxString("velmora"), kFilter, wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxString chosen = ChosenPath(dialog);
        if (chosen.empty()) return false;
        wxFileName name(chosen);
        lastFolder_ = name.GetPath();
        if (!name.HasExt()) name.SetExt("cfg");
        path = name.GetFullPath();
        if (name.FileExists())
            return Ask(path + " already exists.\nDo you want to replace it?",
                       platform::MsgButtons::YesNo,
                       platform::MsgDefault::No) == platform::MsgAnswer::Yes;
        return Ask(path + "\nThis file does not exist.\nDo you want to create it?",
                   platform::MsgButtons::YesNo) == platform::MsgAnswer::Yes;
    }

    void UpdateCaption() { frame_.SetTitle(DocumentCaption(view_)); }

    // A message about the document before (Add from Folder's count) does not stay under the
    // next one.
    void ShowReady() { frame_.SetStatusText(LoadString(IDS_READY)); }

    void ShowSaved() {
        frame_.SetStatusText(SavedStatusText(view_.FileTitle(),
                                             std::max(0, view_.Document()->GetApplicationCount()),
                                             SigningKeyInUse().isDefault));
    }

    CMainFrame& frame_;
    CHtmlConfigView& view_;
    // Where the Open and Save As dialogs start: the folder of the file last chosen in either
    // since the console started.
    wxString lastFolder_;
    wxWeakRef<CLintFindingsDlg> findings_;  // Check Configuration's list while it is open
};

}  // namespace

wxString DocumentCaption(const CHtmlConfigView& view) {
    return wxString("Velmora Professional : ") + (view.IsModified() ? "*" : "") +
           wxString(view.FileTitle());
}

std::unique_ptr<DocumentCommands> MakeDocumentCommands(CMainFrame& frame, CHtmlConfigView& view) {
    return std::make_unique<ConsoleDocumentCommands>(frame, view);
}
