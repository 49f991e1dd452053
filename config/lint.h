#pragma once
// A policy looked at as a whole before it is signed: rules that repeat or cover each other,
// rules that elevate more than their author could mean, and pairs the workstations would read
// otherwise than the console shows them.
#include <cstdint>
#include <string>
#include <vector>

class CConfigManager;

enum class LintSeverity { Error, Warning, Note };

struct LintFinding {
    std::string id;  // short and stable, for scripts: "duplicate-hash"
    LintSeverity severity = LintSeverity::Error;
    int32_t app = 0;  // the application, from 1; 0 for the document as a whole
    // Texts of the document, in its code page (platform/codepage.h):
    std::string name;    // the application's name as stored, empty for the document
    std::string advice;  // one sentence: what is wrong and what to do
};

// "error", "warning" or "note".
const char* SeverityWord(LintSeverity severity);

// Every finding, by application number, the document's own findings first. Reads no more
// applications or command lines than the document holds pairs.
std::vector<LintFinding> LintDocument(const CConfigManager& document);
