#pragma once
// Comma-separated values as spreadsheets write them (RFC 4180): fields separated by commas,
// records by line breaks (LF or CR LF), a field in double quotes may hold commas, line breaks
// and doubled quotes. The text is untrusted: what is wrong is named with its line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora_cfg {

struct CsvRecord {
    size_t line = 0;  // the line the record starts on, from 1
    std::vector<std::string> fields;
};

// Every record of text that holds anything; empty lines are skipped and a UTF-8 byte order mark
// at the start is passed over. False with problem "line L: what is wrong" otherwise.
bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& problem);

}  // namespace velmora_cfg
