/*
 * Keeps the bytes a save replaces in one folder per file, named by the hex digest of the file's
 * key path. Each version is a pair of files, id plus ".cfg" for the bytes and id plus ".info" for
 * key=value facts. A "path" file in the folder records the key path, and an "unfinished" file
 * names the id Keep marked last until SaveFinished removes it. Listing pairs each facts file with
 * its bytes file and sorts ids descending. Keep writes the bytes, then the facts, then the marker,
 * then prunes by count and age in that folder and by total size across all folders.
 */
#include "config/version_history.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/envelope.h"
#include "platform/hex.h"
#include "rules/file_hash.h"

namespace fs = std::filesystem;

namespace {
// A version is listed only through its facts file, so the facts file is what makes it exist.
constexpr const char* kBytesSuffix = ".cfg";
constexpr const char* kFactsSuffix = ".info";
constexpr const char* kUnfinishedName = "unfinished";
constexpr const char* kPathName = "path";
// What a history writes beside a version is a few lines; anything larger was not written here.
constexpr size_t kMaxFactsSize = 64 * 1024;

std::string Joined(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The text must be strictly longer than the suffix, so a file named just ".info" yields no empty
// id.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// One line of facts: a line break in a value would start a key of its own.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

// Lines come out as replaced, by, signer and fingerprint only when a signer is known, then
// applications and summary; ParseFacts accepts them in any order.
std::string FactsText(const VersionFacts& facts) {
    std::string text = "replaced=" + std::to_string(facts.replacedAt) + "\n";
    text += "by=" + OneLine(facts.replacedBy) + "\n";
    if (facts.signer) {
        text +=
            std::string("signer=") + (facts.signer->isDefault ? "default" : "administrator") + "\n";
        text += "fingerprint=" + OneLine(facts.signer->fingerprint) + "\n";
    }
    text += "applications=" + std::to_string(facts.applications) + "\n";
    text += "summary=" + OneLine(facts.summary) + "\n";
    return text;
}

// The whole text must parse: "7" gives 7, while "", "7x" or "+7" give otherwise.
int64_t NumberOr(std::string_view text, int64_t otherwise) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

// The facts as FactsText wrote them; what is missing or not a number stays unknown.
VersionFacts ParseFacts(std::string_view text) {
    VersionFacts facts;
    std::optional<std::string> signer, fingerprint;
    while (!text.empty()) {
        // A last line without a newline gives npos, clamped to the end of the text.
        const size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // When end is the text's size, end + 1 would run past it, so the prefix removed is
        // clamped.
        text.remove_prefix(std::min(end + 1, text.size()));
        const size_t equals = line.find('=');
        // Only the first '=' splits, so a value may itself contain '='.
        if (equals == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, equals), value = line.substr(equals + 1);
        // A key that repeats takes its last value.
        if (key == "replaced") facts.replacedAt = NumberOr(value, 0);
        if (key == "by") facts.replacedBy = value;
        if (key == "signer") signer = std::string(value);
        if (key == "fingerprint") fingerprint = std::string(value);
        if (key == "applications") facts.applications = NumberOr(value, -1);
        if (key == "summary") facts.summary = value;
    }
    // The signer is kept only when both lines are present and the kind is one of the two words
    // FactsText writes; otherwise it stays empty, as for a version that did not verify.
    if (signer && fingerprint && (*signer == "default" || *signer == "administrator"))
        facts.signer = DocumentSigner{*signer == "default", *fingerprint};
    return facts;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::string bytes;
    // The read is capped at kMaxFactsSize, and any read that does not come back ok gives nullopt.
    if (!platform::ReadRegularFile(path, kMaxFactsSize, bytes).ok()) return std::nullopt;
    return bytes;
}

// The versions in one file's folder, newest first; a version without its bytes is none.
std::vector<KeptVersion> VersionsIn(const std::string& folder) {
    std::vector<KeptVersion> versions;
    std::error_code error;
    // An error while reading the folder ends the listing with what was gathered, so a missing
    // folder lists nothing.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!EndsWith(name, kFactsSuffix)) continue;
        const std::string id = name.substr(0, name.size() - std::string_view(kFactsSuffix).size());
        std::error_code sizeError;
        // The size is that of the bytes file, and a version whose bytes file cannot be sized is
        // skipped.
        const uintmax_t size = fs::file_size(Joined(folder, id + kBytesSuffix), sizeError);
        if (sizeError) continue;
        const std::optional<std::string> facts = ReadSmallFile(entry->path().string());
        if (!facts) continue;
        KeptVersion version;
        // Fills the inherited facts part first, then the fields only KeptVersion has.
        static_cast<VersionFacts&>(version) = ParseFacts(*facts);
        version.id = id;
        version.size = size;
        versions.push_back(std::move(version));
    }
    // Ids begin with a UTC stamp that sorts as time does, and the "-001" counter keeps saves
    // within one second in order, so descending ids put the newest first.
    std::sort(versions.begin(), versions.end(),
              [](const KeptVersion& a, const KeptVersion& b) { return a.id > b.id; });
    return versions;
}

void RemoveVersion(const std::string& folder, const std::string& id) {
    std::error_code ignored;
    // Facts go first: if removing the bytes then fails, the version is already no longer listed.
    fs::remove(Joined(folder, id + kFactsSuffix), ignored);
    fs::remove(Joined(folder, id + kBytesSuffix), ignored);
}

// "20261214T003105Z": sorts as time does.
std::string UtcStamp(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
#ifdef _WIN32
    // gmtime_s takes its arguments in the opposite order to gmtime_r.
    gmtime_s(&utc, &time);
#else
    gmtime_r(&time, &utc);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string WhyNot(const std::string& what, const std::error_code& error) {
    return what + ": " + error.message();
}
}  // namespace

std::string HistoryKeyPath(const std::string& path) {
    std::error_code error;
    // Links are resolved for the part of the path that exists; on error the key falls back to the
    // lexically normal absolute path, still without "." and "..".
    fs::path absolute = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) absolute = fs::absolute(path, error).lexically_normal();
    return absolute.string();
}

std::string ReplacedAtText(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string SizeText(uint64_t bytes) {
    // A few small files would all read "0.0 MiB".
    if (bytes < 1024 * 1024) return std::to_string((bytes + 1023) / 1024) + " KiB";
    const double mib = static_cast<double>(bytes) / (1024.0 * 1024.0);
    char text[32];
    // For example, 1.5 times 1024 times 1024 bytes give "1.5 MiB", and 150 MiB gives "150 MiB"
    // with no decimal.
    std::snprintf(text, sizeof text, mib < 100 ? "%.1f MiB" : "%.0f MiB", mib);
    return text;
}

VersionHistory::VersionHistory(std::string directory, HistoryLimits limits)
    : directory_(std::move(directory)), limits_(limits) {}

std::string VersionHistory::FolderOf(const std::string& path) const {
    // Keyed by HistoryKeyPath, so the same file reached through different relative paths or links
    // shares one folder.
    const Sha1Digest key = DigestOfBytes(HistoryKeyPath(path));
    return Joined(directory_, platform::HexText(key.data(), key.size()));
}

HistoryResult VersionHistory::Keep(const std::string& path, std::string_view bytes,
                                   const VersionFacts& facts) {
    const std::string folder = FolderOf(path);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return {HistoryResult::Failed, WhyNot(folder, error)};
    // Policies name the applications that run elevated: the history is its owner's alone.
    fs::permissions(directory_, fs::perms::owner_all, error);
    fs::permissions(folder, fs::perms::owner_all, error);
    const std::string keyPath = Joined(folder, kPathName);
    // Written only once per folder, recording which file the digest stands for; the result of the
    // write is not checked.
    if (!fs::exists(keyPath, error)) platform::WriteFileAtomically(keyPath, HistoryKeyPath(path));

    const std::vector<KeptVersion> versions = VersionsIn(folder);
    std::string id;
    std::string newest;
    // Bytes equal to the newest kept version reuse its id and write nothing new; the marker then
    // names that version.
    if (!versions.empty() && ReadVersion(path, versions.front().id, newest).ok() &&
        newest == bytes) {
        id = versions.front().id;
    } else {
        const std::string stamp = UtcStamp(facts.replacedAt);
        // Tries "-001" up to "-999" and takes the first id without a facts file, so a bytes file
        // left without its facts is written over.
        for (int n = 1; n < 1000 && id.empty(); ++n) {
            char candidate[48];
            std::snprintf(candidate, sizeof candidate, "%s-%03d", stamp.c_str(), n);
            if (!fs::exists(Joined(folder, candidate + std::string(kFactsSuffix)), error))
                id = candidate;
        }
        if (id.empty()) return {HistoryResult::Failed, folder + ": too many saves this second"};
        // The bytes first: a version without its facts is not listed, and is overwritten.
        platform::WriteResult written =
            platform::WriteFileAtomically(Joined(folder, id + kBytesSuffix), bytes);
        if (written.ok())
            written =
                platform::WriteFileAtomically(Joined(folder, id + kFactsSuffix), FactsText(facts));
        if (!written.ok()) {
            RemoveVersion(folder, id);
            return {HistoryResult::Failed, folder + ": " + written.reason};
        }
    }
    // The marker is written even for a reused id; UnfinishedSaveOf reads it until SaveFinished
    // removes it.
    const platform::WriteResult marked =
        platform::WriteFileAtomically(Joined(folder, kUnfinishedName), id);
    // Pruning runs even when the marker could not be written; that failure is reported only
    // afterwards.
    Prune(folder, id, facts.replacedAt);
    PruneTotal(folder, id);
    if (!marked.ok()) return {HistoryResult::Failed, folder + ": " + marked.reason};
    return {};
}

void VersionHistory::SaveFinished(const std::string& path) {
    std::error_code ignored;
    fs::remove(Joined(FolderOf(path), kUnfinishedName), ignored);
}

std::optional<KeptVersion> VersionHistory::UnfinishedSaveOf(const std::string& path) const {
    // The marker may name a version pruned since, and then nothing is returned.
    const std::optional<std::string> id = ReadSmallFile(Joined(FolderOf(path), kUnfinishedName));
    if (!id) return std::nullopt;
    for (const KeptVersion& version : VersionsOf(path))
        if (version.id == *id) return version;
    return std::nullopt;
}

std::vector<KeptVersion> VersionHistory::VersionsOf(const std::string& path) const {
    return VersionsIn(FolderOf(path));
}

std::optional<KeptVersion> VersionHistory::FindVersion(const std::string& path,
                                                       const std::string& id) const {
    const std::vector<KeptVersion> versions = VersionsOf(path);
    // A number counts places from the newest: "1" is the first in VersionsOf. A stamp id is not a
    // whole number and reaches the id match, as does a number past the last place.
    const int64_t place = NumberOr(id, 0);
    if (place >= 1 && static_cast<uint64_t>(place) <= versions.size())
        return versions[static_cast<size_t>(place - 1)];
    for (const KeptVersion& version : versions)
        if (version.id == id) return version;
    return std::nullopt;
}

std::string VersionHistory::VersionFile(const std::string& path, const std::string& id) const {
    return Joined(FolderOf(path), id + kBytesSuffix);
}

platform::ReadResult VersionHistory::ReadVersion(const std::string& path, const std::string& id,
                                                 std::string& bytes) const {
    // An id names a file in the folder, never a path elsewhere.
    if (id.empty() || id.find_first_of("/\\:.") != std::string::npos)
        return {platform::ReadStatus::CannotOpen, "there is no such version"};
    // Capped at kMaxConfigFileSize.
    return platform::ReadRegularFile(VersionFile(path, id), kMaxConfigFileSize, bytes);
}

uint64_t VersionHistory::TotalSize() const {
    uint64_t total = 0;
    std::error_code error;
    // Every entry under the directory is listed as a folder; an entry that is not one lists
    // nothing.
    for (fs::directory_iterator folder(directory_, error), end; !error && folder != end;
         folder.increment(error))
        for (const KeptVersion& version : VersionsIn(folder->path().string()))
            total += version.size;
    return total;
}

void VersionHistory::Prune(const std::string& folder, const std::string& keptId, int64_t now) {
    const std::vector<KeptVersion> versions = VersionsIn(folder);
    // The first keepCount, the newest, always stay; of the rest, only those replaced before now
    // minus keepSeconds go. With 60 versions and the default limits, places 51 to 60 go when they
    // are more than 30 days older than the save being kept.
    for (size_t i = limits_.keepCount; i < versions.size(); ++i)
        if (versions[i].id != keptId && versions[i].replacedAt < now - limits_.keepSeconds)
            RemoveVersion(folder, versions[i].id);
}

void VersionHistory::PruneTotal(const std::string& keptFolder, const std::string& keptId) {
    struct Entry {
        std::string folder;
        KeptVersion version;
    };
    std::vector<Entry> all;
    uint64_t total = 0;
    std::error_code error;
    for (fs::directory_iterator folder(directory_, error), end; !error && folder != end;
         folder.increment(error))
        for (KeptVersion& version : VersionsIn(folder->path().string())) {
            total += version.size;
            all.push_back({folder->path().string(), std::move(version)});
        }
    // Under the limit nothing is sorted or removed.
    if (total <= limits_.maxTotalBytes) return;
    // Oldest first, with ties ordered by id; facts without a replaced line read as 0 and go first.
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        return a.version.replacedAt != b.version.replacedAt
                   ? a.version.replacedAt < b.version.replacedAt
                   : a.version.id < b.version.id;
    });
    for (const Entry& entry : all) {
        if (total <= limits_.maxTotalBytes) break;
        // The version just kept is skipped by both folder and id, since ids repeat across folders.
        if (entry.version.id == keptId && fs::path(entry.folder) == fs::path(keptFolder)) continue;
        RemoveVersion(entry.folder, entry.version.id);
        total -= entry.version.size;
    }
}
