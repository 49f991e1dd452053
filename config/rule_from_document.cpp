#include "config/rule_from_document.h"

#include <string>

#include "config/config_manager.h"
#include "config/key_index.h"
#include "config/rule.h"
#include "platform/codepage.h"

RuleType RuleTypeOfWord(std::string_view word) {
    if (KeysEqual(word, "hash")) return RULE_TYPE_HASH;
    if (KeysEqual(word, "path")) return RULE_TYPE_PATH;
    return RULE_TYPE_NONE;
}

bool ReadRuleFromDocument(const CConfigManager& document, int32_t app, CRule& rule,
                          CommandLinesToo commandLines) {
    std::string word;
    // A word too long for a rule type reads as missing: it is no known type either.
    if (!document.GetAppRuleType(word, app)) word.clear();
    const RuleType type = RuleTypeOfWord(word);
    if (type == RULE_TYPE_NONE) return false;
    rule.SetRuleType(type);

    std::string value;
    document.GetAppRuleValue(app, value);
    if (type == RULE_TYPE_PATH) {
        rule.SetEncodedPath(platform::DocumentToWide(value));
        rule.DecodePath();
    } else {
        rule.SetHashText(value);
    }
    std::string source;
    if (document.GetAppRuleSource(app, source)) rule.SetSource(platform::DocumentToWide(source));
    if (commandLines == CommandLinesToo::No) return true;
    // Only the command lines the document holds: none is made up for a count that says more.
    for (const std::string& line : document.GetAppCommandLines(app))
        rule.AddCommandLine(platform::DocumentToWide(line));
    return true;
}
