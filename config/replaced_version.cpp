#include "config/replaced_version.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "config/config_manager.h"
#include "config/document_diff.h"
#include "config/envelope.h"
#include "platform/ascii_case.h"
#include "platform/local_info.h"
#include "platform/locale_text.h"
#include "platform/program_dir.h"
#include "platform/trace.h"

namespace {
std::unique_ptr<VersionHistory>& ProcessHistory() {
    static std::unique_ptr<VersionHistory> history;
    return history;
}

std::string Count(size_t count, const char* what) { return std::to_string(count) + " " + what; }
}  // namespace

void SetVersionHistory(std::unique_ptr<VersionHistory> history) {
    ProcessHistory() = std::move(history);
}

VersionHistory* CurrentVersionHistory() { return ProcessHistory().get(); }

std::unique_ptr<VersionHistory> UserVersionHistory() {
    const std::string directory = platform::UserHistoryDirectory();
    if (directory.empty()) return nullptr;
    return std::make_unique<VersionHistory>(directory);
}

std::string ChangeSummary(const CConfigManager& before, const CConfigManager& after) {
    const DocumentDiff diff = DiffDocuments(before, after);
    std::string summary;
    const auto add = [&](const std::string& part) {
        summary += (summary.empty() ? "" : ", ") + part;
    };
    if (!diff.added.empty()) add(Count(diff.added.size(), "added"));
    if (!diff.removed.empty()) add(Count(diff.removed.size(), "removed"));
    if (!diff.changed.empty()) add(Count(diff.changed.size(), "changed"));
    // The count of applications is a header value that follows every addition and removal.
    if (std::any_of(diff.header.begin(), diff.header.end(), [](const HeaderChange& change) {
            return !platform::EqualsIgnoringAsciiCase(change.key, "Applications");
        }))
        add("header changed");
    if (diff.signer) add("signed with another key");
    return summary.empty() ? "no change to the policy" : summary;
}

namespace {
// What path holds before next takes its place as nextBytes, kept in history; "" when kept or
// there is nothing to keep, else why it could not be.
std::string KeepReplacedVersion(VersionHistory& history, const CConfigManager& next,
                                const std::string& path, std::string_view nextBytes) {
    std::string bytes;
    // No file (a first save), or one that is not a configuration file's size: nothing to keep
    // that Open could have shown.
    if (!platform::ReadRegularFile(path, kMaxConfigFileSize, bytes).ok() || bytes == nextBytes)
        return {};
    VersionFacts facts;
    facts.replacedAt = static_cast<int64_t>(std::time(nullptr));
    facts.replacedBy = platform::WideToLocale(platform::AccountName());
    CConfigManager replaced;
    replaced.SetAdministratorPublicKey(next.AdministratorPublicKey());
    if (replaced.ParseAndVerify(bytes)) {
        facts.signer = SignerOf(replaced);
        facts.applications = replaced.GetApplicationCount();
        facts.summary = ChangeSummary(replaced, next);
    } else {
        facts.summary = "did not verify when it was replaced";
    }
    const HistoryResult kept = history.Keep(path, bytes, facts);
    if (kept.ok()) return {};
    Trace("%s: the history did not keep the version replaced: %s\n", path.c_str(),
          kept.reason.c_str());
    return kept.reason;
}
}  // namespace

SaveResult WriteKeepingHistory(const CConfigManager& document, const std::string& path,
                               std::string_view bytes) {
    VersionHistory* history = CurrentVersionHistory();
    // First, so that a save killed while it writes in place leaves the version it was
    // replacing to be restored.
    std::string historyProblem =
        history ? KeepReplacedVersion(*history, document, path, bytes) : std::string();
    platform::WriteResult written = platform::WriteFileAtomically(path, bytes);
    if (!written.ok())
        return {written.status == platform::WriteResult::AccessDenied ? SaveResult::AccessDenied
                                                                      : SaveResult::WriteFailed,
                std::move(written.reason), path};
    if (history) history->SaveFinished(path);
    SaveResult saved{SaveResult::Saved, "", path};
    saved.historyProblem = std::move(historyProblem);
    return saved;
}
