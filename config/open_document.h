#pragma once
// The document a window has open: the configuration document, the file it is named after, its
// undo history with the point last saved, and whether it has changes that are not saved. New,
// Open and Save replace or rename it here, and every change goes through its history, so the
// name and the flag live in this one place. It shows nothing: the window shows what the
// outcomes say.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_manager.h"
#include "config/edit_history.h"
#include "config/hash_rule_batch.h"
#include "platform/file_stamp.h"
#include "rules/file_hash.h"

// The title a document at path is shown by: its file name, "<untitled>" for a document that has
// no file yet.
std::wstring DocumentTitle(const std::wstring& path);

class OpenDocument {
public:
    using LoadProgress = CConfigManager::LoadProgress;

    // Reads and verifies the file at path (the locale's 8-bit form) into fresh, a document that
    // holds no pairs yet and has been given the administrator's public key to verify with. On
    // failure fresh->LastLoadResult() says why. The reading of Open, for every caller.
    static bool ReadInto(CConfigManager& fresh, const std::string& path,
                         const LoadProgress& progress = {});
    // Reads and verifies path as Open does, verifying with the administrator's public key that
    // key discovery found: null when it does not verify (failure, when given, says why).
    static std::unique_ptr<CConfigManager> Read(const std::wstring& path,
                                                const LoadProgress& progress = {},
                                                LoadResult* failure = nullptr);

    // The document; null until the first New or successful Open.
    CConfigManager* Document() const { return document_.get(); }
    // The file the document was opened from or last saved to; empty for a new document.
    const std::wstring& Path() const { return path_; }
    std::wstring Title() const { return DocumentTitle(path_); }
    // Whether the document has changes its file does not hold: the history stands elsewhere
    // than at the point last saved, or SetModified said so since the last change.
    bool IsModified() const { return modified_; }
    const EditHistory& History() const { return history_; }

    // A new document with the header of a new file, with no name and no history.
    void New();
    // Read and Take in one: false, with this document, its name and flag as they were, when the
    // file does not verify.
    bool Open(const std::wstring& path, const LoadProgress& progress = {},
              LoadResult* failure = nullptr);
    // The document Read from path becomes this one, named path, with no history. A file that
    // verified only with the default key is modified from the start, and stays so whatever is
    // undone: it is signed with the administrator's key at the next save.
    void Take(std::unique_ptr<CConfigManager> read, const std::wstring& path);
    // A version of path from the history (Read from it) becomes this document, named path, with
    // no history, and modified: a save writes it, signed again, and nothing is written before.
    // Over the document's own file, what the document knows of that file stays, so a save still
    // finds what someone else wrote there since; over another file (a damaged file that did not
    // open), that file as it is now counts as read.
    void TakeVersion(std::unique_ptr<CConfigManager> version, const std::wstring& path);
    // Whether a save over the document's own file may replace what someone else wrote there
    // since this document read or wrote it.
    enum class ChangedFile { Refuse, Overwrite };

    // Writes and signs the document to path (CConfigManager::SaveToFile, with its refusals). On
    // success the document is path's: named path, saved at this point of the history, not
    // modified. On failure nothing changes. When path is the document's own file and
    // ChangedOnDisk, nothing is written either (SaveResult::ChangedOnDisk) unless changed says
    // Overwrite.
    SaveResult Write(const std::wstring& path, ChangedFile changed = ChangedFile::Refuse);
    // Writes and signs the document to path as Write does, as a copy: name and flag stay.
    SaveResult WriteCopy(const std::wstring& path);

    // Whether the file at Path() no longer holds the bytes this document last read from it or
    // wrote to it: another program or another administrator wrote it since (the same bytes put
    // back count as unchanged), or it is gone or cannot be read. Always false for a document with
    // no file yet. Reads the whole file.
    bool ChangedOnDisk() const;

    // false: the document as it stands is what its file holds (the saved point moves here);
    // true: it has changes to save, until the next change finds the saved point again.
    void SetModified(bool modified);

    // Changes through the undo history; each is one step, and a refused one changes nothing.
    // refusal, when given, holds the document's words for a refused record.
    bool AddApplication(const CRule& rule, std::wstring* refusal = nullptr);
    // The edited record is appended before the old application goes, so a record the document
    // refuses loses nothing; both are one step.
    bool ReplaceApplication(int32_t app, const CRule& rule, std::wstring* refusal = nullptr);
    bool DeleteApplication(int32_t app);
    // A hash rule for each hashed file whose hash is new (::AddHashRules), the whole batch one
    // step.
    HashRuleBatch AddHashRules(const std::vector<FileHashResult>& hashed);
    // Takes back (does again) the last step undone (done); nothing without a document or a step.
    std::optional<EditHistory::Replayed> Undo();
    std::optional<EditHistory::Replayed> Redo();

private:
    // After a change the history recorded: modified unless it found the saved point again.
    void Changed() { modified_ = !history_.AtSavedPoint(); }
    // Notes what the document's file holds now that the document read or wrote it.
    void RememberFile();
    // Notes what the document's file holds now, read from the disk.
    void RememberFileOnDisk();
    // Whether path names the document's own file, by the same name or by another.
    bool IsOwnFile(const std::wstring& path) const;

    std::unique_ptr<CConfigManager> document_;
    std::wstring path_;
    EditHistory history_;
    bool modified_ = false;
    // The digest of the bytes the document last read from or wrote to path_, and the file's
    // stamp just after: none for a document with no file.
    std::optional<Sha1Digest> fileDigest_;
    std::optional<platform::FileStamp> fileStamp_;
};
