#include "config/config_manager.h"

#include <cstdio>

#include "config/config_text.h"
#include "config/rule.h"
#include "platform/codepage.h"
#include "platform/local_info.h"
#include "platform/messages.h"
#include "platform/trace.h"

namespace {
constexpr size_t kRuleTypeCapacity = 16;  // the stored word fits 15 characters and a zero
}  // namespace

std::string AppKey(int32_t app, const char* suffix) {
    return "Application" + std::to_string(app) + "_" + suffix;
}

std::string AppCommandLineKey(int32_t app, int32_t line) {
    return AppKey(app, "CommandLine") + std::to_string(line);
}

void CConfigManager::InitNewDocument() { InitNewDocument(platform::LocalNow(), platform::AccountName()); }

void CConfigManager::InitNewDocument(const std::tm& createdAt, const std::string& account) {
    pairs_.addPair("ProductName", "Velmora Professional");
    pairs_.addPair("version", "1.0");
    pairs_.addPair("GeneratedOn",
                   platform::LongDateText(createdAt) + " " + platform::Time24Text(createdAt));
    pairs_.addPair("GeneratedBy", account);
    pairs_.addPair("Applications", "0");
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

bool CConfigManager::AddApplication(const CRule& rule) {
    const int32_t app = GetApplicationCount() + 1;
    const int32_t type = rule.GetRuleType();
    if (type != RULE_TYPE_HASH && type != RULE_TYPE_PATH) {
        platform::ShowMessage(L"Developer error: rule type is neither Hash nor Path.",
                              platform::MsgButtons::Ok, platform::MsgIcon::Stop);
        return false;
    }

    std::vector<std::pair<std::string, std::string>> added;
    if (type == RULE_TYPE_HASH) {
        const std::string source = platform::WideToAnsi(rule.GetSource());
        added = {{AppKey(app, "name"), source},
                 {AppKey(app, "ruleType"), "hash"},
                 {AppKey(app, "ruleValue"), rule.GetHashText()},
                 {AppKey(app, "ruleSource"), source}};
    } else {
        added = {{AppKey(app, "name"), platform::WideToAnsi(rule.GetPath())},
                 {AppKey(app, "ruleType"), "path"},
                 {AppKey(app, "ruleValue"), platform::WideToAnsi(rule.GetEncodedPath())}};
    }
    const int32_t lines = rule.GetCommandLineCount();
    for (int32_t k = 1; k <= lines; ++k)
        added.emplace_back(AppCommandLineKey(app, k), platform::WideToAnsi(rule.GetCommandLine(k - 1)));
    if (lines > 0) added.emplace_back(AppKey(app, "CommandLines"), std::to_string(lines));

    // A text with a line break or a zero byte would break the file and not read back.
    for (const auto& [key, value] : added) {
        if (PairLineProblem(key, value)) {
            platform::ShowMessage(
                L"This application cannot be added: its name, rule value, source or one of its "
                L"command lines contains a line break or a zero character, which a "
                L"configuration file cannot hold.",
                platform::MsgButtons::Ok, platform::MsgIcon::Stop);
            return false;
        }
    }
    for (auto& [key, value] : added) pairs_.addPair(std::move(key), std::move(value));
    SetApplicationCount(app);
    return true;
}

bool CConfigManager::DeleteApplication(int32_t app) {
    if (app <= 0 || app > GetApplicationCount()) return false;

    const int32_t lines = GetAppCommandLineCount(app);
    for (int32_t k = 1; k <= lines; ++k) pairs_.removePair(AppCommandLineKey(app, k));
    for (const char* suffix :
         {"CommandLines", "ruleValue", "ruleSource", "ruleType", "sid2add", "name"})
        pairs_.removePair(AppKey(app, suffix));

    const int32_t remaining = GetApplicationCount() - 1;
    SetApplicationCount(remaining);
    if (remaining == 0) return true;
    Renumber();
    return true;
}

namespace {
bool IsHeaderKey(const std::string& key) {
    for (const char* header :
         {"productname", "version", "generatedon", "genertatedby", "generatedby", "applications"})
        if (KeysEqual(key, header)) return true;
    return false;
}

// Splits an application key: eleven characters ("Application"), digits, "_", a suffix.
bool SplitAppKey(const std::string& key, std::string& digits, std::string& suffix) {
    constexpr size_t kPrefix = 11;
    size_t end = kPrefix;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9') ++end;
    if (end == kPrefix || end + 1 >= key.size() || key[end] != '_') return false;
    digits = key.substr(kPrefix, end - kPrefix);
    suffix = key.substr(end + 1);
    return true;
}
}  // namespace

// Gives the applications the numbers 1, 2, 3 ... in file order: each application's pairs
// follow its name pair, so a name pair with another number opens the next application.
void CConfigManager::Renumber() {
    std::vector<std::pair<std::string, std::string>> all;
    all.reserve(pairs_.size());
    pairs_.forEachInInsertionOrder([&](const Pair& pair) { all.emplace_back(pair.key(), pair.value()); });
    pairs_.clearPairs();

    int32_t counter = 0;
    std::string digits, suffix;
    for (auto& [key, value] : all) {
        if (!IsHeaderKey(key) && SplitAppKey(key, digits, suffix)) {
            if (digits != std::to_string(counter) && KeysEqual(suffix, "name")) ++counter;
            key = key.substr(0, 11) + std::to_string(counter) + "_" + suffix;
        }
        pairs_.addPair(std::move(key), std::move(value));
    }
}
