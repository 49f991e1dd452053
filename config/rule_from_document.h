#pragma once
// An application of the document read back into a rule record: for the rule editor, which edits
// the record, and for whatever shows a document's rules, so that both read the same rule.
#include <cstdint>
#include <string_view>

#include "config/rule.h"

class CConfigManager;

// The record's rule type for a stored rule-type word: "hash" or "path" with the letters A to Z
// in any case (as the file's keys, and as the rule editor has always taken them back), else
// RULE_TYPE_NONE.
RuleType RuleTypeOfWord(std::string_view word);

// Whether a rule read back takes its application's command lines: a view of the whole document
// leaves them out, since looking up as many as a corrupt count says, for every application, would
// cost the square of the document's size.
enum class CommandLinesToo { Yes, No };

// Fills a fresh rule from application app: its type, its stored path decoded into path and
// options (path rules) or its hash text (hash rules), its source when there is one, and the
// command lines the document holds. False, with rule untouched, when the rule type is missing,
// unreadable or neither word: such an application cannot be edited.
bool ReadRuleFromDocument(const CConfigManager& document, int32_t app, CRule& rule,
                          CommandLinesToo commandLines = CommandLinesToo::Yes);
