/*
 * Parses CSV text into records in one forward pass over a string_view. CsvParser's methods share
 * the read position at_, the current line line_ and the last failure problem_. Read calls
 * ReadRecord once per record. ReadRecord alternates ReadQuoted or ReadPlain with a separator
 * check, and TakeLineBreak ends a record and counts the line. Failures go through Fail, which
 * records the line and returns false up the chain.
 */
#include "tools/velmora_cfg/formats/csv_reader.h"

namespace velmora_cfg {

namespace {
class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text_(text) {
        // A UTF-8 byte order mark is skipped by starting at offset 3, and line numbering is not
        // affected.
        if (text_.substr(0, 3) == "\xef\xbb\xbf") at_ = 3;
    }

    bool Read(std::vector<CsvRecord>& records, std::string& problem) {
        while (at_ < text_.size()) {
            CsvRecord record;
            record.line = line_;
            if (!ReadRecord(record)) {
                problem = problem_;
                return false;
            }
            const bool empty = record.fields.size() == 1 && record.fields[0].empty();
            if (!empty) records.push_back(std::move(record));
        }
        return true;
    }

private:
    bool Fail(size_t line, const std::string& what) {
        problem_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // True at a line break, which it passes over.
    bool TakeLineBreak() {
        if (text_[at_] == '\n') {
            ++at_;
        } else if (text_.substr(at_, 2) == "\r\n") {
            at_ += 2;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool ReadRecord(CsvRecord& record) {
        while (true) {
            std::string& field = record.fields.emplace_back();
            if (at_ < text_.size() && text_[at_] == '"') {
                if (!ReadQuoted(field)) return false;
            } else {
                ReadPlain(field);
            }
            if (at_ >= text_.size() || TakeLineBreak()) return true;
            // This is reached only after a quoted field, because a plain field stops only at a
            // comma, a line break or the end.
            if (text_[at_] != ',')
                return Fail(line_,
                            "a closing quote must end its field (a , or a line break "
                            "is expected after it)");
            ++at_;
        }
    }

    void ReadPlain(std::string& field) {
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' &&
               text_.substr(at_, 2) != "\r\n")
            ++at_;
        field = text_.substr(start, at_ - start);
    }

    bool ReadQuoted(std::string& field) {
        // An unclosed quote is reported at the line where the quote opened, not at the end of the
        // text.
        const size_t startLine = line_;
        ++at_;
        while (true) {
            if (at_ >= text_.size())
                return Fail(startLine, "a quoted field is not closed (a \" is missing)");
            const char c = text_[at_++];
            if (c == '"') {
                // A doubled quote inside quotes is one literal quote, so "a""b" reads as a"b.
                if (at_ < text_.size() && text_[at_] == '"') {
                    field += '"';
                    ++at_;
                    continue;
                }
                return true;
            }
            // A line break inside quotes stays in the field but still advances line_, so later
            // records keep their real line numbers.
            if (c == '\n') ++line_;
            field += c;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    size_t line_ = 1;
    std::string problem_;
};
}  // namespace

bool ReadCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& problem) {
    records.clear();
    return CsvParser(text).Read(records, problem);
}

}  // namespace velmora_cfg
