/*
 * Hashes files on a worker thread while the calling thread polls a progress window. The worker
 * fills outcomes and then sets finished; every 50 ms the loop reads the shared BatchHashProgress
 * to draw the bar and the text. When Update reports that Cancel was pressed, the loop sets the
 * cancel flag, and the worker is expected to see it. The window is destroyed before the join, and
 * a cancelled run returns nothing even if every file was hashed.
 */
#include "dialogs/hash_progress.h"

#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <thread>

namespace {
constexpr int kRange = 1000;
constexpr unsigned long kShowEveryMs = 50;

wxString Size(uint64_t bytes) {
    return wxFileName::GetHumanReadableSize(wxULongLong(bytes), "0 bytes");
}

// Bytes decide the bar: one large file takes as long as many small ones.
int BarValue(const BatchHashProgress& progress) {
    const uint64_t total = progress.bytesTotal;
    // With no bytes to hash the bar stays empty, and the division below is never by zero.
    if (total == 0) return 0;
    // Below the range's end, which would close the window before the workers are done.
    return static_cast<int>(std::min<uint64_t>(kRange - 1, progress.bytesDone * kRange / total));
}
}  // namespace

std::optional<std::vector<FileHashResult>> HashFilesWithProgress(
    wxWindow* owner, const std::vector<std::wstring>& files) {
    BatchHashProgress progress;
    std::vector<FileHashResult> outcomes;
    std::atomic<bool> finished{false};
    std::thread hashing([&] {
        outcomes = HashFiles(files, progress);
        finished = true;
    });
    {
        wxProgressDialog window("Add from Folder", "Calculating the file hashes...", kRange, owner,
                                wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        while (!finished) {
            const wxString text = wxString::Format(
                "%llu of %zu files, %s of %s", static_cast<unsigned long long>(progress.filesDone),
                files.size(), Size(progress.bytesDone), Size(progress.bytesTotal));
            if (!window.Update(BarValue(progress), text)) progress.cancel = true;
            wxMilliSleep(kShowEveryMs);
        }
    }
    hashing.join();
    if (progress.cancel) return std::nullopt;
    return outcomes;
}
