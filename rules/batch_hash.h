#pragma once
// Many files hashed at once for hash rules, one worker thread per processor, so that a folder of
// tools takes the time of its largest files rather than of all of them in turn.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/file_hash.h"

// Shared between the workers and whoever watches them: the counts only grow while the hashing
// runs, and cancel may be set from any thread.
struct BatchHashProgress {
    std::atomic<uint64_t> filesDone{0};
    std::atomic<uint64_t> bytesDone{0};
    // The sizes of the files as they were listed, known once the hashing has started.
    std::atomic<uint64_t> bytesTotal{0};
    // Set to stop: every worker checks it between reads of a block.
    std::atomic<bool> cancel{false};
};

struct FileHashResult {
    enum Status { Hashed, Failed, Cancelled };
    std::wstring path;
    Status status = Cancelled;
    Sha1Digest digest{};  // Hashed
    std::string reason;   // Failed: the system's reason ("Permission denied")
    bool ok() const { return status == Hashed; }
};

// The number of workers HashFiles uses when asked for 0: one per processor, at least one.
unsigned DefaultHashWorkers();

// Hashes every file, in the order given, with workers threads (0: DefaultHashWorkers). Returns
// one outcome per file, in the same order: its digest, why it could not be read, or Cancelled
// for a file not finished when progress.cancel was set. A file that fails never stops the
// others.
std::vector<FileHashResult> HashFiles(const std::vector<std::wstring>& files,
                                      BatchHashProgress& progress, unsigned workers = 0);
