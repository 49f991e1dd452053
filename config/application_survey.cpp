/*
 * Builds an ApplicationSurvey in one pass over the document's pairs, in insertion order. Each key
 * that splits as an application key with the "Application" prefix is counted under its number, and
 * its command lines are kept by line number; every other key is checked against the header names.
 * Before the pass, the count is read from "Applications" and bounded by the number of pairs.
 * CommandLines later filters the kept lines against each application's stored line count.
 */
#include "config/application_survey.h"

#include "config/app_key.h"
#include "config/config_manager.h"
#include "config/key_index.h"

namespace {
bool IsHeaderKey(std::string_view key) {
    for (const char* header :
         {"ProductName", "version", "GeneratedOn", "GeneratedBy", "Applications"})
        if (KeysEqual(key, header)) return true;
    return false;
}

bool IsApplicationSuffix(std::string_view suffix) {
    int32_t line = 0;
    if (CommandLineNumber(suffix, line)) return true;
    for (const char* known : {"name", "ruleType", "ruleValue", "ruleSource", "CommandLines"})
        if (KeysEqual(suffix, known)) return true;
    return false;
}
}  // namespace

ApplicationSurvey SurveyApplications(const CConfigManager& document) {
    ApplicationSurvey survey;
    if (const Pair* count = document.Pairs().findPair("Applications"))
        survey.countReadable = count->getValueInt(survey.count);
    // An unreadable count reads as 0, so lastApplication is 0 and readers visit no application.
    if (!survey.countReadable) survey.count = 0;
    survey.lastApplication = document.BoundedByPairs(survey.count);

    document.Pairs().forEachInInsertionOrder([&](const Pair& pair) {
        AppKeyParts parts;
        if (!SplitAppKey(pair.key(), parts) || !KeysEqual(parts.prefix, "Application")) {
            if (!IsHeaderKey(pair.key())) survey.unknownHeaderKeys.emplace_back(pair.key());
            return;
        }
        ApplicationSurvey::Application& app = survey.applications[parts.app];
        ++app.pairs;
        int32_t line = 0;
        if (CommandLineNumber(parts.suffix, line))
            app.commandLines[line] = std::string(pair.value());
        else if (!IsApplicationSuffix(parts.suffix))
            app.unknownKeys.emplace_back(pair.key());
    });
    return survey;
}

std::vector<std::string> ApplicationSurvey::CommandLines(const CConfigManager& document,
                                                         int32_t app) const {
    std::vector<std::string> lines;
    const auto found = applications.find(app);
    if (found == applications.end()) return lines;
    const int32_t stored = document.GetAppCommandLineCount(app);
    for (const auto& [number, line] : found->second.commandLines)
        if (number >= 1 && number <= stored) lines.push_back(line);
    return lines;
}
