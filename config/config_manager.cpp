#include "config/config_manager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "config/app_key.h"
#include "config/config_text.h"
#include "config/key_index.h"
#include "config/rule.h"
#include "config/rule_texts.h"
#include "keys/key_state.h"
#include "platform/codepage.h"
#include "platform/local_info.h"
#include "platform/trace.h"

namespace {
constexpr size_t kRuleTypeCapacity = 16;  // the stored word fits 15 characters and a zero
}  // namespace

namespace {
// "Application<app>_<suffix><line>", built in one allocation: every read of the document builds
// a key, and a page of a large document reads hundreds of thousands.
std::string BuildAppKey(int32_t app, std::string_view suffix, const int32_t* line) {
    constexpr std::string_view kPrefix = "Application";
    char digits[2][12];
    const auto appEnd = std::to_chars(std::begin(digits[0]), std::end(digits[0]), app).ptr;
    const auto lineEnd =
        line ? std::to_chars(std::begin(digits[1]), std::end(digits[1]), *line).ptr : digits[1];
    std::string key;
    key.reserve(kPrefix.size() + static_cast<size_t>(appEnd - digits[0]) + 1 + suffix.size() +
                static_cast<size_t>(lineEnd - digits[1]));
    key.append(kPrefix).append(digits[0], appEnd).append(1, '_').append(suffix);
    key.append(digits[1], lineEnd);
    return key;
}
}  // namespace

std::string AppKey(int32_t app, const char* suffix) { return BuildAppKey(app, suffix, nullptr); }

std::string AppCommandLineKey(int32_t app, int32_t line) {
    return BuildAppKey(app, "CommandLine", &line);
}

std::string HeaderValueText(std::wstring_view usersForm, std::wstring_view cLocaleForm) {
    if (platform::DocumentEncoding users = platform::WideToDocument(usersForm))
        return std::move(users.bytes);
    return platform::WideToDocument(cLocaleForm).bytes;
}

void CConfigManager::InitNewDocument() {
    InitNewDocument(platform::LocalNow(), HeaderValueText(platform::AccountName(), L"name_here"));
}

void CConfigManager::InitNewDocument(const std::tm& createdAt, const std::string& account) {
    const std::wstring time = L" " + platform::Time24Text(createdAt);
    pairs_.addPair("ProductName", "Velmora Professional");
    pairs_.addPair("version", "1.0");
    pairs_.addPair("GeneratedOn", HeaderValueText(platform::LongDateText(createdAt) + time,
                                                  platform::CLocaleLongDateText(createdAt) + time));
    pairs_.addPair("GeneratedBy", account);
    pairs_.addPair("Applications", "0");
}

void CConfigManager::UseDiscoveredAdministratorPublicKey() {
    const KeyState& keys = GetKeyState();
    adminPublicKey_.assign(keys.publicKey.begin(), keys.publicKey.begin() + keys.publicKeyLength);
}

int32_t CConfigManager::GetApplicationCount() {
    if (const Pair* pair = pairs_.findPair("Applications")) {
        int32_t count = 0;
        if (pair->getValueInt(count)) applicationCount_ = count;
    }
    return applicationCount_;
}

void CConfigManager::SetApplicationCount(int32_t count) {
    applicationCount_ = count;
    pairs_.addPair("Applications", std::to_string(count));
}

bool CConfigManager::GetAppValue(const std::string& key, std::string& value) const {
    const Pair* pair = pairs_.findPair(key);
    if (!pair) return false;
    value = pair->value();
    return true;
}

bool CConfigManager::GetAppName(int32_t app, std::string& name) const {
    return GetAppValue(AppKey(app, "name"), name);
}

bool CConfigManager::GetAppRuleType(std::string& type, int32_t app) const {
    const std::string key = AppKey(app, "ruleType");
    const Pair* pair = pairs_.findPair(key);
    if (!pair) return false;
    if (pair->value().size() >= kRuleTypeCapacity) {
        Trace("GetConfig::Key type length is greater than 16!!. Application %s ignored.\n",
              key.c_str());
        return false;
    }
    type = pair->value();
    return true;
}

bool CConfigManager::GetAppRuleValue(int32_t app, std::string& value) const {
    return GetAppValue(AppKey(app, "ruleValue"), value);
}

bool CConfigManager::GetAppRuleSource(int32_t app, std::string& source) const {
    return GetAppValue(AppKey(app, "ruleSource"), source);
}

int32_t CConfigManager::GetAppCommandLineCount(int32_t app) const {
    const Pair* pair = pairs_.findPair(AppKey(app, "CommandLines"));
    int32_t count = 0;
    return pair && pair->getValueInt(count) ? count : 0;
}

bool CConfigManager::GetAppCommandLine(int32_t app, int32_t line, std::string& commandLine) const {
    return GetAppValue(AppCommandLineKey(app, line), commandLine);
}

int32_t CConfigManager::BoundedByPairs(int64_t count) const {
    const auto held = std::min<int64_t>(static_cast<int64_t>(pairs_.size()), INT32_MAX);
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, held));
}

std::vector<std::string> CConfigManager::GetAppCommandLines(int32_t app) const {
    std::vector<std::string> lines;
    const int32_t last = BoundedByPairs(GetAppCommandLineCount(app));
    std::string line;
    for (int32_t k = 1; k <= last; ++k)
        if (GetAppCommandLine(app, k, line)) lines.push_back(std::move(line));
    return lines;
}

bool CConfigManager::AddApplication(const CRule& rule, std::wstring* refusal) {
    auto refuse = [refusal](std::wstring why) {
        if (refusal) *refusal = std::move(why);
        return false;
    };
    const RuleType type = rule.GetRuleType();
    if (type != RULE_TYPE_HASH && type != RULE_TYPE_PATH)
        return refuse(L"Developer error: rule type is neither Hash nor Path.");
    // Applications are numbered from 1, and the next number must fit the count.
    const int32_t count = std::max(GetApplicationCount(), 0);
    if (count == std::numeric_limits<int32_t>::max())
        return refuse(L"This application cannot be added: the configuration already counts " +
                      std::to_wstring(count) +
                      L" applications, the most a configuration file can number.");
    const int32_t app = count + 1;

    RuleTextRefusal refused;
    std::optional<RuleTexts> texts = EncodeRuleTexts(rule, refused);
    if (!texts) return refuse(refused.message);
    std::vector<std::pair<std::string, std::string>> added;
    if (type == RULE_TYPE_HASH) {
        added = {{AppKey(app, "name"), texts->name},
                 {AppKey(app, "ruleType"), "hash"},
                 {AppKey(app, "ruleValue"), texts->value},
                 {AppKey(app, "ruleSource"), texts->source}};
    } else {
        added = {{AppKey(app, "name"), texts->name},
                 {AppKey(app, "ruleType"), "path"},
                 {AppKey(app, "ruleValue"), texts->value}};
    }
    const auto lines = static_cast<int32_t>(texts->commandLines.size());
    for (int32_t k = 1; k <= lines; ++k)
        added.emplace_back(AppCommandLineKey(app, k), std::move(texts->commandLines[k - 1]));
    if (lines > 0) added.emplace_back(AppKey(app, "CommandLines"), std::to_string(lines));

    // A text with a line break or a zero byte would break the file and not read back.
    for (const auto& [key, value] : added) {
        if (PairLineProblem(key, value))
            return refuse(
                L"This application cannot be added: its name, rule value, source or one of its "
                L"command lines contains a line break or a zero character, which a "
                L"configuration file cannot hold.");
    }
    RemovePairsNumbered(app);
    const bool keysKnown = keyChangesSeen_ == pairs_.keyChanges();
    for (auto& [key, value] : added) pairs_.addPair(std::move(key), std::move(value));
    if (keysKnown) {
        keyChangesSeen_ = pairs_.keyChanges();
        highestKeyNumber_ = std::max<int64_t>(highestKeyNumber_, app);
    }
    SetApplicationCount(app);
    return true;
}

bool CConfigManager::DeleteApplication(int32_t app) {
    if (app <= 0 || app > GetApplicationCount()) return false;

    const int32_t lines = BoundedByPairs(GetAppCommandLineCount(app));
    for (int32_t k = 1; k <= lines; ++k) pairs_.removePair(AppCommandLineKey(app, k));
    for (const char* suffix :
         {"CommandLines", "ruleValue", "ruleSource", "ruleType", "sid2add", "name"})
        pairs_.removePair(AppKey(app, suffix));

    const int32_t remaining = GetApplicationCount() - 1;
    SetApplicationCount(remaining);
    if (remaining == 0) return true;
    Renumber(app);
    return true;
}

// Pairs numbered beyond the count (left by a hand edit) are read by no workstation; the number
// an addition takes must hold only what was added, or a stray rule value or command line would
// join the new application and change what it elevates. So they go first.
void CConfigManager::RemovePairsNumbered(int32_t app) {
    if (keyChangesSeen_ == pairs_.keyChanges() && highestKeyNumber_ < app) return;
    std::vector<std::string> strays;
    int64_t highest = 0;
    AppKeyParts parts;
    for (const Pair* pair = pairs_.oldestPair(); pair; pair = pair->newer()) {
        if (!SplitAppKey(pair->key(), parts) || !KeysEqual(parts.prefix, "Application")) continue;
        if (parts.app == app)
            strays.emplace_back(pair->key());
        else
            highest = std::max<int64_t>(highest, parts.app);
    }
    for (const std::string& key : strays) {
        Trace("Add: removing %s, left beyond the application count", key.c_str());
        pairs_.removePair(key);
    }
    keyChangesSeen_ = pairs_.keyChanges();
    highestKeyNumber_ = highest;
}

// The applications after the deleted one move down by one number, each pair by the number in
// its own key, so no pair can land on the key of a pair that stays: only the pairs that change
// are renamed, in place. A pair of the deleted application that was not removed takes the number
// before it (0 for the first), unless the application there has a pair of that name: then it
// goes with its own application rather than overwrite another's.
void CConfigManager::Renumber(int32_t deleted) {
    struct Move {
        AppKeyParts key;  // views of the pair's key, valid until it is renamed
        Pair* pair;
    };
    std::vector<Move> moves;
    AppKeyParts parts;
    for (Pair* pair = pairs_.oldestPair(); pair; pair = pair->newer())
        if (SplitAppKey(pair->key(), parts) && parts.app >= deleted) moves.push_back({parts, pair});
    // Lowest number first, so that renamed one by one each pair finds its new key free: the pair
    // that had it has moved on already (or, for the deleted number, was removed). In a file the
    // console wrote the pairs are already in this order.
    auto lower = [](const Move& a, const Move& b) { return a.key.app < b.key.app; };
    if (!std::is_sorted(moves.begin(), moves.end(), lower))
        std::stable_sort(moves.begin(), moves.end(), lower);

    // The new keys, one after another in one text.
    std::string keys;
    auto appendNewKey = [&](const Move& move) {
        char digits[12];
        const char* end = std::to_chars(std::begin(digits), std::end(digits), move.key.app - 1).ptr;
        keys.append(move.key.prefix).append(digits, static_cast<size_t>(end - digits));
        keys.append(1, '_').append(move.key.suffix);
    };
    auto later = moves.begin();
    for (; later != moves.end() && later->key.app == deleted; ++later) {
        keys.clear();
        appendNewKey(*later);
        if (!pairs_.renamePair(later->pair, keys))
            pairs_.removePair(std::string(later->pair->key()));
    }

    // The later applications' keys are all different after the move, so they move together.
    keys.clear();
    std::vector<size_t> ends;
    ends.reserve(static_cast<size_t>(moves.end() - later));
    for (auto move = later; move != moves.end(); ++move) {
        appendNewKey(*move);
        ends.push_back(keys.size());
    }
    std::vector<PairList::Rename> renames;
    renames.reserve(ends.size());
    for (size_t i = 0, start = 0; i < ends.size(); start = ends[i++])
        renames.push_back({later[i].pair, std::string_view(keys).substr(start, ends[i] - start)});
    if (pairs_.renamePairs(renames)) return;
    // Should they not (no memory for all of them), each moves that can, in order.
    for (const PairList::Rename& rename : renames) pairs_.renamePair(rename.pair, rename.key);
}
