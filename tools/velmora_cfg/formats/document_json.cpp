/*
 * Builds the JSON reports for show --json and verify --json by joining strings. DocumentJson emits
 * the file, the verifying key, the header pairs and one object per application block of a PagePlan
 * built from the document. Each application object reads the stored texts and also reads the rule
 * back through ReadRuleFromDocument, so the path, flags and hash follow the rule editor's view.
 * The verified and refused reports share KeyJson for the key and fingerprint members. Document
 * texts go through JsonDocumentString, while the file path and the problem go through JsonString.
 */
#include "tools/velmora_cfg/formats/document_json.h"

#include <optional>

#include "config/app_key.h"
#include "config/config_manager.h"
#include "config/rule.h"
#include "config/rule_from_document.h"
#include "page/page_plan.h"
#include "tools/velmora_cfg/formats/json_text.h"

namespace velmora_cfg {

namespace {
std::string JsonOrNull(bool present, const std::string& text) {
    // A missing value becomes JSON null, so the member is always present and an empty string stays
    // distinct from absence.
    return present ? JsonDocumentString(text) : std::string("null");
}

const char* JsonBool(bool value) { return value ? "true" : "false"; }

std::string KeyJson(const VerifyingKey& key) {
    // The text starts with a comma because it is spliced in after the "file" member of every
    // report that names a key.
    return std::string(",\"key\":") + (key.isDefault ? "\"default\"" : "\"administrator\"") +
           ",\"fingerprint\":" + JsonString(key.fingerprint);
}

// The header pairs in file order: every pair that belongs to no application.
std::string HeaderJson(const CConfigManager& document) {
    std::string json = "{";
    bool first = true;
    document.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        // Application pairs are left to the applications array, so only the remaining pairs appear
        // here, in insertion order.
        if (IsApplicationKey(pair.key())) return;
        json += (first ? "" : ",") + JsonDocumentString(pair.key()) + ":" +
                JsonDocumentString(pair.value());
        first = false;
    });
    return json + "}";
}

// The command lines that the page shows for app, in their order.
std::string CommandLinesJson(const CConfigManager& document, int32_t app, int32_t rows) {
    std::string json = "[";
    bool first = true;
    for (int32_t k = 1; k <= rows; ++k) {
        std::string commandLine;
        // A row the page counts but the document lacks is skipped, so the array holds neither gaps
        // nor nulls.
        if (!document.GetAppCommandLine(app, k, commandLine)) continue;
        json += (first ? "" : ",") + JsonDocumentString(commandLine);
        first = false;
    }
    return json + "]";
}

std::string ApplicationJson(const CConfigManager& document, int32_t app, int32_t commandLineRows) {
    std::string name, type, value, source;
    const bool hasName = document.GetAppName(app, name);
    const bool hasType = document.GetAppRuleType(type, app);
    const bool hasValue = document.GetAppRuleValue(app, value);
    const bool hasSource = document.GetAppRuleSource(app, source);
    // The rule as the rule editor reads it back, so that the path is the one it would show.
    CRule rule;
    const bool editable = ReadRuleFromDocument(document, app, rule, CommandLinesToo::No);
    // When the rule cannot be read back, path and hash are null and both flags are false, while
    // type and value still show what is stored. hash repeats value only for a hash rule that has
    // one.
    const bool isPath = editable && rule.GetRuleType() == RULE_TYPE_PATH;
    const bool isHash = editable && rule.GetRuleType() == RULE_TYPE_HASH;
    return "{\"application\":" + std::to_string(app) + ",\"name\":" + JsonOrNull(hasName, name) +
           ",\"type\":" + JsonOrNull(hasType, type) + ",\"value\":" + JsonOrNull(hasValue, value) +
           ",\"path\":" + (isPath ? JsonWideString(rule.GetPath()) : std::string("null")) +
           ",\"ownership_check\":" + JsonBool(isPath && rule.GetOwnershipCheck()) +
           ",\"recursive\":" + JsonBool(isPath && rule.GetRecursive()) +
           ",\"hash\":" + JsonOrNull(isHash && hasValue, value) +
           ",\"source\":" + JsonOrNull(hasSource, source) +
           ",\"command_lines\":" + CommandLinesJson(document, app, commandLineRows) + "}";
}
}  // namespace

std::string DocumentJson(const std::string& path, CConfigManager& document,
                         const VerifyingKey& key) {
    std::string json = "{\"file\":" + JsonString(path) + KeyJson(key) +
                       ",\"header\":" + HeaderJson(document) + ",\"applications\":[";
    // The blocks of the console's page: a count in the file says more than it holds only as
    // far as the document has pairs to show.
    const PagePlan plan(document);
    // Applications are numbered 1 to BlockCount without gaps, and each object starts on a new
    // line.
    for (int32_t app = 1; app <= plan.BlockCount(); ++app)
        json +=
            (app > 1 ? ",\n" : "\n") + ApplicationJson(document, app, plan.CommandLineRows(app));
    return json + "]}\n";
}

std::string VerifiedJson(const std::string& path, const VerifyingKey& key) {
    return "{\"file\":" + JsonString(path) + ",\"verified\":true" + KeyJson(key) +
           ",\"problem\":null}\n";
}

std::string RefusedJson(const std::string& path, const std::string& problem,
                        const VerifyingKey& signer) {
    return "{\"file\":" + JsonString(path) + ",\"verified\":false" + KeyJson(signer) +
           ",\"problem\":" + JsonString(problem) + "}\n";
}

std::string RefusedJson(const std::string& path, const std::string& problem) {
    // With no key, key and fingerprint are explicit nulls, so this object has the same members as
    // the other reports.
    return "{\"file\":" + JsonString(path) +
           ",\"verified\":false,\"key\":null,\"fingerprint\":null,\"problem\":" +
           JsonString(problem) + "}\n";
}

}  // namespace velmora_cfg
