#include "config/open_document.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/locale_text.h"

// Split as the system's file dialogs split a path, with no conversion that a stray character
// could make fail.
std::wstring DocumentTitle(const std::wstring& path) {
    if (path.empty()) return L"<untitled>";
#ifdef _WIN32
    const size_t separator = path.find_last_of(L"\\/:");
#else
    const size_t separator = path.find_last_of(L'/');
#endif
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool OpenDocument::ReadInto(CConfigManager& fresh, const std::string& path,
                            const LoadProgress& progress) {
    fresh.SetFileName(path);
    return fresh.LoadFromFile(progress);
}

std::unique_ptr<CConfigManager> OpenDocument::Read(const std::wstring& path,
                                                   const LoadProgress& progress,
                                                   LoadResult* failure) {
    auto read = std::make_unique<CConfigManager>();
    read->UseDiscoveredAdministratorPublicKey();
    if (ReadInto(*read, platform::WideToLocale(path), progress)) return read;
    if (failure) *failure = read->LastLoadResult();
    return nullptr;
}

void OpenDocument::New() {
    auto created = std::make_unique<CConfigManager>();
    created->InitNewDocument();
    document_ = std::move(created);
    path_.clear();
    history_.Clear();
    Changed();
    fileDigest_.reset();
    fileStamp_.reset();
}

bool OpenDocument::Open(const std::wstring& path, const LoadProgress& progress,
                        LoadResult* failure) {
    std::unique_ptr<CConfigManager> read = Read(path, progress, failure);
    if (!read) return false;
    Take(std::move(read), path);
    return true;
}

void OpenDocument::Take(std::unique_ptr<CConfigManager> read, const std::wstring& path) {
    document_ = std::move(read);
    path_ = path;
    // No undo brings back a state that needs no saving.
    history_.Clear(!document_->IsSignedWithDefaultKey());
    Changed();
    RememberFile();
}

SaveResult OpenDocument::Write(const std::wstring& path, ChangedFile changed) {
    if (changed == ChangedFile::Refuse && IsOwnFile(path) && ChangedOnDisk())
        return {SaveResult::ChangedOnDisk, "", platform::WideToLocale(path)};
    SaveResult saved = WriteCopy(path);
    if (!saved.ok()) return saved;
    path_ = path;
    SetModified(false);
    RememberFile();
    return saved;
}

void OpenDocument::TakeVersion(std::unique_ptr<CConfigManager> version, const std::wstring& path) {
    const bool ownFile = !path_.empty() && path == path_ && fileDigest_;
    document_ = std::move(version);
    path_ = path;
    history_.Clear(false);
    Changed();
    if (!ownFile) RememberFileOnDisk();
}

void OpenDocument::RememberFileOnDisk() {
    Sha1Digest digest{};
    std::string problem;
    fileDigest_ = HashFile(path_, digest, problem) ? std::optional(digest) : std::nullopt;
    fileStamp_ = platform::ReadFileStamp(platform::WideToLocale(path_));
}

void OpenDocument::RememberFile() {
    fileDigest_ = document_->FileDigest();
    fileStamp_ = platform::ReadFileStamp(platform::WideToLocale(path_));
}

bool OpenDocument::IsOwnFile(const std::wstring& path) const {
    if (path_.empty()) return false;
    if (path == path_) return true;
    const std::optional<platform::FileStamp> other =
        platform::ReadFileStamp(platform::WideToLocale(path));
    if (!other) return false;
    // The file now at the document's name, or the one the document last read or wrote there,
    // wherever it went since.
    const std::optional<platform::FileStamp> own =
        platform::ReadFileStamp(platform::WideToLocale(path_));
    return (own && other->SameFile(*own)) || (fileStamp_ && other->SameFile(*fileStamp_));
}

bool OpenDocument::ChangedOnDisk() const {
    if (path_.empty() || !fileDigest_) return false;
    const std::optional<platform::FileStamp> now =
        platform::ReadFileStamp(platform::WideToLocale(path_));
    if (!now) return true;
    if (fileStamp_ && now->size != fileStamp_->size) return true;
    // Size and time alone would miss a write of the same length within the time's grain (two
    // seconds on some shares): the bytes decide.
    Sha1Digest digest{};
    std::string problem;
    return !HashFile(path_, digest, problem) || digest != *fileDigest_;
}

SaveResult OpenDocument::WriteCopy(const std::wstring& path) {
    const std::string file = platform::WideToLocale(path);
    if (!document_) return {SaveResult::NotSigned, "there is no document", file};
    return document_->SaveToFile(file);
}

void OpenDocument::SetModified(bool modified) {
    if (!modified) history_.MarkSaved();
    modified_ = modified;
}

bool OpenDocument::AddApplication(const CRule& rule, std::wstring* refusal) {
    if (!document_ || !history_.AddApplication(*document_, rule, refusal)) return false;
    Changed();
    return true;
}

bool OpenDocument::ReplaceApplication(int32_t app, const CRule& rule, std::wstring* refusal) {
    if (!document_) return false;
    history_.BeginStep(EditAction::Edit);
    const bool appended = history_.AddApplication(*document_, rule, refusal);
    if (appended) history_.DeleteApplication(*document_, app);
    history_.EndStep();
    if (appended) Changed();
    return appended;
}

bool OpenDocument::DeleteApplication(int32_t app) {
    if (!document_ || !history_.DeleteApplication(*document_, app)) return false;
    Changed();
    return true;
}

HashRuleBatch OpenDocument::AddHashRules(const std::vector<FileHashResult>& hashed) {
    if (!document_) return {};
    history_.BeginStep(EditAction::Add);
    HashRuleBatch batch =
        ::AddHashRules(*document_, hashed, [this](const CRule& rule, std::wstring* refusal) {
            return history_.AddApplication(*document_, rule, refusal);
        });
    history_.EndStep();
    if (batch.added > 0) Changed();
    return batch;
}

std::optional<EditHistory::Replayed> OpenDocument::Undo() {
    if (!document_) return std::nullopt;
    std::optional<EditHistory::Replayed> replayed = history_.Undo(*document_);
    if (replayed) Changed();
    return replayed;
}

std::optional<EditHistory::Replayed> OpenDocument::Redo() {
    if (!document_) return std::nullopt;
    std::optional<EditHistory::Replayed> replayed = history_.Redo(*document_);
    if (replayed) Changed();
    return replayed;
}
