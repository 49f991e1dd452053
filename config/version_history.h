#pragma once
// The user's history of saved versions: before a save replaces a file, the bytes it replaces are
// kept, exactly, in a folder of the user's own (never beside the file), so that a wrong policy
// saved and deployed can be brought back. Each file's versions stand in a folder named after the
// file's absolute path, each with what was known of it when it was replaced. The history only
// keeps and lists: what is shown, compared or restored is the caller's.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/document_signer.h"
#include "platform/file_io.h"

struct HistoryLimits {
    size_t keepCount = 50;                        // each file's newest, whatever their age
    int64_t keepSeconds = 30 * 24 * 3600;         // and every one younger than this
    uint64_t maxTotalBytes = 200u * 1024 * 1024;  // all files together; the oldest go first
};

// What is known of a version when a save replaces it.
struct VersionFacts {
    int64_t replacedAt = 0;  // seconds since 1970, UTC
    std::string replacedBy;  // the account that saved over it, "host\login"
    // The key it verified with; none when it did not verify with the keys in use then.
    std::optional<DocumentSigner> signer;
    int64_t applications = -1;  // its count of applications; -1 when it did not verify
    std::string summary;        // what the save that replaced it changed, on one line
};

struct KeptVersion : VersionFacts {
    // Unique among the file's versions and sorting by time: "20261214T003105Z-1".
    std::string id;
    uint64_t size = 0;  // bytes
};

struct HistoryResult {
    enum Status { Kept, Failed } status = Kept;
    std::string reason;  // Failed: what stood in the way, worded to follow "the history: "
    bool ok() const { return status == Kept; }
};

class VersionHistory {
public:
    // directory: where the history lives (platform::UserHistoryDirectory()); made when first
    // needed, readable by its owner only.
    explicit VersionHistory(std::string directory, HistoryLimits limits = {});

    const std::string& Directory() const { return directory_; }
    const HistoryLimits& Limits() const { return limits_; }

    // Keeps bytes, what the file at path holds just before a save replaces it, and marks the save
    // as begun (UnfinishedSaveOf) until SaveFinished. Bytes equal to the newest version kept are
    // not kept twice. Then drops what the limits no longer hold, never the version just kept.
    HistoryResult Keep(const std::string& path, std::string_view bytes, const VersionFacts& facts);
    // The save that Keep began for path has written the whole file.
    void SaveFinished(const std::string& path);
    // The version kept by a save of path that never finished (the process ended during it), if
    // that version is still kept: what the file held before that save.
    std::optional<KeptVersion> UnfinishedSaveOf(const std::string& path) const;

    // The versions kept of the file at path, newest first.
    std::vector<KeptVersion> VersionsOf(const std::string& path) const;
    // The version id of path's, by its id or by its place in VersionsOf counted from 1.
    std::optional<KeptVersion> FindVersion(const std::string& path, const std::string& id) const;
    // The file that holds the bytes of a version of path, to read as any configuration file.
    std::string VersionFile(const std::string& path, const std::string& id) const;
    // The bytes of a version of path.
    platform::ReadResult ReadVersion(const std::string& path, const std::string& id,
                                     std::string& bytes) const;
    // The size of every version of every file.
    uint64_t TotalSize() const;

    // The folder of path's versions: under Directory(), named by its absolute path.
    std::string FolderOf(const std::string& path) const;

private:
    void Prune(const std::string& folder, const std::string& keptId, int64_t now);
    void PruneTotal(const std::string& keptFolder, const std::string& keptId);

    std::string directory_;
    HistoryLimits limits_;
};

// The path as the history keys it: absolute, without "." and "..", through symbolic links.
std::string HistoryKeyPath(const std::string& path);
// When a version was replaced, in local time: "2026-12-14 01:31:05".
std::string ReplacedAtText(int64_t seconds);
// "12.3 MiB" for a count of bytes, one decimal below 100; "3 KiB" below one MiB, rounded up.
std::string SizeText(uint64_t bytes);
