#pragma once
// A rule record's texts as a configuration file holds them: in the code page of the
// workstations (platform/codepage.h). A character the code page cannot hold is refused, never
// written as "?" or left out: the workstations would then match another file or command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CRule;

struct RuleTexts {
    std::string name;
    std::string value;   // the hash text, or the encoded path
    std::string source;  // hash rules: the path of the hashed file
    std::vector<std::string> commandLines;
};

struct RuleTextRefusal {
    std::wstring message;      // which text holds which character, in a sentence
    int32_t commandLine = -1;  // the refused command line (from 0), or -1: the path or source
};

// The record's texts in the code page, or nothing, with refused saying what cannot be written.
std::optional<RuleTexts> EncodeRuleTexts(const CRule& rule, RuleTextRefusal& refused);
