#pragma once
// The text of a configuration file: one "key=value" line per pair, every line ending CR LF.
#include <optional>
#include <string>
#include <string_view>

#include "config/pair_list.h"

enum PairStatus : int {
    PAIR_END = 0,        // end of the text
    PAIR_FOUND = 1,      // key and value
    PAIR_SIGNATURE = 2,  // the signature line: key "-", value the signature text
    PAIR_COMMENT = 3,    // '#', ';' or "//" line, or a pair whose value is "<unrestricted>"
    PAIR_BAD_LINE = 4,   // no '=' on the line, or '=' first
};

// Reads the next line of a zero-terminated text at cursor and moves cursor past it. Key and
// value are filled for PAIR_FOUND and PAIR_SIGNATURE and emptied otherwise.
PairStatus NextPair(const char*& cursor, std::string& key, std::string& value);
// The same, with key and value as views into the text: nothing is allocated.
PairStatus NextPair(const char*& cursor, std::string_view& key, std::string_view& value);

// Adds every pair of a zero-terminated text to pairs, in file order; signature lines, comments
// and bad lines are passed over.
void ReadPairs(const char* text, PairList& pairs);

// Why a pair cannot be written as one line that reads back as the same pair, or nothing when
// it can: a CR or zero byte in key or value, an LF in the key, "=" in the key, an empty key, or
// an LF in the value followed by what the signing step would cut as a signature line. (A value
// runs up to the first CR, so a lone LF in it reads back as part of it.)
std::optional<std::string> PairLineProblem(std::string_view key, std::string_view value);

// The pair lines of a document in insertion order, each "key=value" CR LF. Fails (nothing
// produced, problem says which pair and why) when a pair cannot stand on one line.
bool FormatPairLines(const PairList& pairs, std::string& text, std::string* problem = nullptr);
