#pragma once
// Keeping, before each save, the version of the file the save replaces, in the history of the
// process (the console and velmora-cfg turn it on at start; a library user and the tests have
// none unless they set one).
#include <memory>
#include <string>
#include <string_view>

#include "config/document_file.h"
#include "config/version_history.h"

class CConfigManager;

// The history saves keep their replaced versions in; null turns keeping off.
void SetVersionHistory(std::unique_ptr<VersionHistory> history);
// The history in use; null when there is none.
VersionHistory* CurrentVersionHistory();
// The user's own history (platform::UserHistoryDirectory()), or none when the system names no
// folder for it.
std::unique_ptr<VersionHistory> UserVersionHistory();

// Writes bytes, the signed text of document, over path with the atomic save
// (platform::WriteFileAtomically), keeping first what path holds in the history, with the key it
// verifies with, its count and what this write changes in it. Nothing is kept when path holds
// no file, or holds bytes already; a history that cannot keep it never stops the write
// (SaveResult::historyProblem says why). The road of every save of a document, and of a version
// restored as it was.
SaveResult WriteKeepingHistory(const CConfigManager& document, const std::string& path,
                               std::string_view bytes);

// What changed from before to after on one line: "2 added, 1 removed, 3 changed", "header
// changed", "signed with another key", or "no change to the policy".
std::string ChangeSummary(const CConfigManager& before, const CConfigManager& after);
