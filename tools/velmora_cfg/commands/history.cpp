// history: the versions of a file that its saves replaced, kept in the user's history.
#include <cstdio>
#include <string>
#include <vector>

#include "config/replaced_version.h"
#include "config/version_history.h"
#include "tools/velmora_cfg/command_table.h"
#include "tools/velmora_cfg/console_messages.h"
#include "tools/velmora_cfg/formats/json_text.h"
#include "tools/velmora_cfg/formats/terminal_text.h"

namespace velmora_cfg {

namespace {
// An absent signer means that no signature verified.
std::string SignerText(const KeptVersion& version) {
    return version.signer ? "signed with " + DescribeSigner(*version.signer)
                          : std::string("no signature that verified");
}

std::string ApplicationsText(const KeptVersion& version) {
    // A negative count means the count is unknown: "applications unknown" here, null in the JSON.
    if (version.applications < 0) return "applications unknown";
    return std::to_string(version.applications) +
           (version.applications == 1 ? " application" : " applications");
}

// The first line gives the number of versions and the history's total size against its limit; the
// versions are numbered from 1 in the order VersionsOf returns them.
std::string HistoryText(const std::string& path, const VersionHistory& history,
                        const std::vector<KeptVersion>& versions) {
    std::string text = path + ": " + std::to_string(versions.size()) +
                       (versions.size() == 1 ? " version" : " versions") +
                       " kept (the history holds " + SizeText(history.TotalSize()) + " of " +
                       SizeText(history.Limits().maxTotalBytes) + ")\n";
    for (size_t i = 0; i < versions.size(); ++i) {
        const KeptVersion& version = versions[i];
        text += "version " + std::to_string(i + 1) + " (" + version.id + "), replaced " +
                ReplacedAtText(version.replacedAt) + " by " + version.replacedBy + "\n";
        text += "    " + SignerText(version) + "; " + ApplicationsText(version) + "; " +
                std::to_string(version.size) + " bytes\n";
        text += "    then: " + version.summary + "\n";
    }
    return text;
}

// place is the 1-based position; the time goes out as the raw number, where the text form uses
// ReplacedAtText; without a signer both "key" and "fingerprint" are null.
std::string VersionJson(size_t place, const KeptVersion& version) {
    const std::string none = "null";
    return "{\"version\":" + std::to_string(place) + ",\"id\":" + JsonString(version.id) +
           ",\"replaced\":" + std::to_string(version.replacedAt) +
           ",\"by\":" + JsonString(version.replacedBy) + ",\"key\":" +
           (version.signer ? JsonString(version.signer->isDefault ? "default" : "administrator")
                           : none) +
           ",\"fingerprint\":" + (version.signer ? JsonString(version.signer->fingerprint) : none) +
           ",\"applications\":" +
           (version.applications < 0 ? none : std::to_string(version.applications)) +
           ",\"size\":" + std::to_string(version.size) +
           ",\"summary\":" + JsonString(version.summary) + "}";
}

// Sizes are plain byte counts here, not the SizeText form the text output uses.
std::string HistoryJson(const std::string& path, const VersionHistory& history,
                        const std::vector<KeptVersion>& versions) {
    std::string json =
        "{\"file\":" + JsonString(path) +
        ",\"history_bytes\":" + std::to_string(history.TotalSize()) +
        ",\"history_limit_bytes\":" + std::to_string(history.Limits().maxTotalBytes) +
        ",\"versions\":[";
    for (size_t i = 0; i < versions.size(); ++i)
        json += (i ? "," : "") + VersionJson(i + 1, versions[i]);
    return json + "]}\n";
}
}  // namespace

// A file with no kept versions still gets the first line, saying 0 versions, and the exit code
// kDone; only a missing history is refused.
int RunHistory(const Arguments& arguments) {
    const std::string& path = arguments.Operand(0);
    const VersionHistory* history = CurrentVersionHistory();
    if (!history) {
        Complain(path, "there is no history: the system names no folder for it (set HOME)");
        return kRefused;
    }
    const std::vector<KeptVersion> versions = history->VersionsOf(path);
    WriteOutput(arguments.Has("--json") ? HistoryJson(path, *history, versions)
                                        : HistoryText(path, *history, versions));
    // A failed flush of standard output turns into kRefused, so output that was cut short is not
    // reported as success.
    return std::fflush(stdout) == 0 ? kDone : kRefused;
}

}  // namespace velmora_cfg
