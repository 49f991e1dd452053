/*
 * Hashes a list of files on a pool of threads, with the caller as one of the workers. Sizes are
 * summed first for the progress total. Each worker then claims indices from a shared atomic
 * counter and writes only the outcome slot at that index. The progress counters are updated from
 * every worker, and cancel is checked between files and between blocks.
 */
#include "rules/batch_hash.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/locale_text.h"

namespace {
// A file that cannot be sized counts as 0 bytes, so bytesDone may pass bytesTotal.
uint64_t ListedSize(const std::wstring& path) {
    std::error_code error;
#ifdef _WIN32
    const std::filesystem::path native(path);
#else
    const std::filesystem::path native(platform::WideToLocale(path));
#endif
    const uintmax_t size = std::filesystem::file_size(native, error);
    return error ? 0 : static_cast<uint64_t>(size);
}

void HashOne(FileHashResult& outcome, BatchHashProgress& progress) {
    uint64_t reported = 0;
    // HashFile reports a running total per file, so only the growth is added: reports of 64K and
    // then 128K each add 64K.
    const auto onBlock = [&](uint64_t done, uint64_t) {
        progress.bytesDone += done - reported;
        reported = done;
        return !progress.cancel.load(std::memory_order_relaxed);
    };
    if (HashFile(outcome.path, outcome.digest, outcome.reason, onBlock))
        outcome.status = FileHashResult::Hashed;
    else
        outcome.status =
            outcome.reason.empty() ? FileHashResult::Cancelled : FileHashResult::Failed;
    ++progress.filesDone;
}
}  // namespace

unsigned DefaultHashWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

std::vector<FileHashResult> HashFiles(const std::vector<std::wstring>& files,
                                      BatchHashProgress& progress, unsigned workers) {
    std::vector<FileHashResult> outcomes(files.size());
    uint64_t total = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        outcomes[i].path = files[i];
        total += ListedSize(files[i]);
    }
    progress.bytesTotal = total;

    // Each worker takes the next file not yet taken, so a large file holds up only its worker.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment hands each index to one thread only; a worker stops once its index
        // passes the end.
        for (size_t i = next++; i < outcomes.size(); i = next++) {
            // Files never reached keep their default status, Cancelled.
            if (progress.cancel.load(std::memory_order_relaxed)) return;
            HashOne(outcomes[i], progress);
        }
    };
    if (workers == 0) workers = DefaultHashWorkers();
    // There are never more threads than files, and always at least one: 8 workers for 3 files
    // start 2 threads besides the caller.
    workers = static_cast<unsigned>(std::min<size_t>(workers, std::max<size_t>(files.size(), 1)));
    std::vector<std::thread> threads;
    try {
        for (unsigned k = 1; k < workers; ++k) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started, and this one, share the files.
    }
    work();  // the calling thread is one of the workers
    // Joining before returning keeps outcomes and progress alive for as long as any thread writes
    // them.
    for (std::thread& thread : threads) thread.join();
    return outcomes;
}
