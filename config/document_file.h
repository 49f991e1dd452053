#pragma once
// What saving and opening the signed file tell their caller, and the console's words for it.
// The core only reports: the caller shows it, once (a message box, or a line on standard error).
#include <string>
#include <utility>

// Why a save did not happen; Saved when it did.
struct SaveResult {
    enum Status {
        Saved,
        NotSigned,     // the document could not be turned into a signed file the console opens
        AccessDenied,  // the system refused the write for want of rights
        WriteFailed,   // any other failure of the write
        // The file carries the administrator's signature and only the default key could sign:
        // nothing was written.
        KeepsAdministratorSignature,
        // The document's own file was written by someone else since the document read or wrote
        // it: nothing was written over it.
        ChangedOnDisk,
    };
    SaveResult() = default;
    SaveResult(Status status, std::string reason, std::string path)
        : status(status), reason(std::move(reason)), path(std::move(path)) {}

    Status status = Saved;
    // NotSigned: what stood in the way ("signature creation failed"); AccessDenied and
    // WriteFailed: the system's reason, from the call that failed; KeepsAdministratorSignature:
    // the fingerprint of the administrator's key.
    std::string reason;
    std::string path;  // the file the save was for
    // Saved: why the history could not keep the version the save replaced ("" when it did, or
    // there was none). The save went on; the user is told once.
    std::string historyProblem;
    bool ok() const { return status == Saved; }
};

// Why a save failed, worded to follow "FILE: " on a line of its own (velmora-cfg's message).
std::string SaveFailureReason(const SaveResult& outcome);
// The console's message box text for a failed save: the console's own first line ("Could not
// save file.", or the Access Denied advice), then the file and the reason; after a refusal to
// replace the administrator's signature, what to do instead.
std::wstring SaveFailureMessage(const SaveResult& outcome);

// Told once when a save went on although the history could not keep the version it replaced.
std::wstring HistoryProblemMessage(const SaveResult& outcome);

// Whether the file at path opens and verifies with the administrator's public key of the key
// state (not with the default key). False when there is no such key, or no such file.
bool FileCarriesAdministratorSignature(const std::string& path);

// Told once after a file opened that verified only with the default key while the
// administrator's key is in use: it will be signed with the administrator's private key at the
// next save, or, when that key was not found, it stays signed with the default key.
std::wstring SignedWithDefaultKeyMessage();
