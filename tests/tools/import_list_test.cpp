// The lists that velmora-cfg import reads, JSON and CSV, tested directly on texts: what they
// hold, and where a malformed or hostile list is wrong.
#include "tools/velmora_cfg/formats/import_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/velmora_cfg/formats/csv_reader.h"
#include "tools/velmora_cfg/formats/json_reader.h"

using velmora_cfg::CsvRecord;
using velmora_cfg::ImportEntry;
using velmora_cfg::JsonValue;
using velmora_cfg::ReadCsv;
using velmora_cfg::ReadImportList;
using velmora_cfg::ReadJson;

namespace {

// Every case given here must fail: a text that parses is reported with the text itself, and its
// message is then compared as well.
std::string JsonProblem(const std::string& text) {
    JsonValue value;
    std::string problem;
    EXPECT_FALSE(ReadJson(text, value, problem)) << text;
    return problem;
}

TEST(JsonReader, ReadsValuesWithTheirPlaces) {
    JsonValue value;
    std::string problem;
    ASSERT_TRUE(
        ReadJson("\xef\xbb\xbf [1, -0.5e+3, true, null,\n  {\"a\\u00e9\\ud83d\\ude00\": "
                 "\"x\\\"\\n\\/\"}]",
                 value, problem))
        << problem;
    ASSERT_EQ(value.kind, JsonValue::Kind::Array);
    ASSERT_EQ(value.items.size(), 5u);
    // A number keeps the text it was written in, sign and exponent included.
    EXPECT_EQ(value.items[1].text, "-0.5e+3");
    EXPECT_TRUE(value.items[2].boolean);
    EXPECT_EQ(value.items[3].kind, JsonValue::Kind::Null);
    const JsonValue& object = value.items[4];
    // Places count from 1: the object opens the second line after two spaces, so its brace is at
    // column 3.
    EXPECT_EQ(object.line, 2u);
    EXPECT_EQ(object.column, 3u);
    const JsonValue* member = object.Member("a\xc3\xa9\xf0\x9f\x98\x80");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->text, "x\"\n/");
}

TEST(JsonReader, NamesWhereAndWhatIsWrong) {
    // Each column points at the first character that cannot be taken: in "[1 2]" the 2 at column
    // 4, in "[01]" the 1 after a leading zero, which ends the number, for a misspelt word its
    // first letter, and for a lone surrogate column 9, just past its escape. A repeated name
    // points at the second name's quote, and bytes that are not UTF-8, the overlong form included,
    // at the first such byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", "line 1, column 1: a value is missing: the text ends"},
        {"[1,]",
         "line 1, column 4: a value is expected here (a string, number, object, array, "
         "true, false or null)"},
        {"[1 2]", "line 1, column 4: a , or ] is expected after an array's item"},
        {"{\"a\":1,\n\"a\":2}", "line 2, column 1: the name \"a\" is given twice in one object"},
        {"{\"a\" 1}", "line 1, column 6: a : is expected after a member's name"},
        {"{1:2}", "line 1, column 2: a member's name in double quotes is expected"},
        {"[\"abc", "line 1, column 6: the text ends inside a string (a closing \" is missing)"},
        {"[\"a\tb\"]", "line 1, column 4: a control character in a string must be escaped"},
        {"[\"\\x\"]", "line 1, column 4: unknown escape \\x in a string"},
        {"[\"\\ud800\"]",
         "line 1, column 9: a \\u escape holds the first half of a surrogate "
         "pair alone"},
        {"[\"\\udc00\"]",
         "line 1, column 9: a \\u escape holds the second half of a surrogate "
         "pair alone"},
        {"[\"\xc3\x28\"]", "line 1, column 3: a string holds bytes that are not UTF-8"},
        {"[\"\xe0\x80\x80\"]", "line 1, column 3: a string holds bytes that are not UTF-8"},
        {"[01]", "line 1, column 3: a , or ] is expected after an array's item"},
        {"[1.]", "line 1, column 4: a digit is expected in the number"},
        {"[-]", "line 1, column 3: a digit is expected in the number"},
        {"[tru]",
         "line 1, column 2: a value is expected here (a string, number, object, "
         "array, true, false or null)"},
        {"[] []", "line 1, column 4: text after the JSON value"},
        {"\xc3\xa9",
         "line 1, column 1: a value is expected here (a string, number, object, "
         "array, true, false or null)"},
    };
    for (const auto& [text, problem] : cases) EXPECT_EQ(JsonProblem(text), problem) << text;
}

TEST(JsonReader, RefusesNestingAndValuesBeyondItsLimitsWithoutRecursingFurther) {
    EXPECT_EQ(JsonProblem(std::string(65, '[') + std::string(65, ']')),
              "line 1, column 65: nested deeper than 64 levels");
    std::string deep;
    // Each repetition is five characters, so 64 of them end at column 320 and the brace at column
    // 321 is refused; the rest of the 100000 levels are never read.
    for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
    EXPECT_EQ(JsonProblem(deep), "line 1, column 321: nested deeper than 64 levels");

    JsonValue value;
    std::string problem;
    // Exactly 64 levels are accepted.
    EXPECT_TRUE(ReadJson(std::string(64, '[') + std::string(64, ']'), value, problem));
    // With at most 4 values the array itself counts as one, so the 4 at column 8 is the fifth
    // value and is refused.
    EXPECT_FALSE(ReadJson("[1,2,3,4]", value, problem, {64, 4}));
    EXPECT_EQ(problem, "line 1, column 8: more than 4 values");
}

TEST(CsvReader, ReadsQuotedFieldsAndCountsTheirLines) {
    std::vector<CsvRecord> records;
    std::string problem;
    // The byte order mark is skipped, CRLF and LF both end a record, and the blank second line
    // yields no record.
    ASSERT_TRUE(
        ReadCsv("\xef\xbb\xbf"
                "a,b,c\r\n"
                "\r\n"
                "\"x, \"\"y\"\"\",\"one\r\ntwo\",\n"
                "last",
                records, problem))
        << problem;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(records[1].line, 3u);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"x, \"y\"", "one\r\ntwo", ""}));
    EXPECT_EQ(records[2].line, 5u);
    // The last record needs no line break after it.
    EXPECT_EQ(records[2].fields, std::vector<std::string>{"last"});

    EXPECT_FALSE(ReadCsv("a\n\"open,\nfield", records, problem));
    // An unclosed field is reported at the line where its quote opened, not where the text ends.
    EXPECT_EQ(problem, "line 2: a quoted field is not closed (a \" is missing)");
    EXPECT_FALSE(ReadCsv("a\n\"x\"y,z", records, problem));
    EXPECT_EQ(problem,
              "line 2: a closing quote must end its field (a , or a line break is "
              "expected after it)");
}

TEST(ImportList, JsonAndCsvDescribeTheSameApplications) {
    const std::string json =
        "{\"file\": \"x.cfg\", \"applications\": [\n"
        " {\"application\": 7, \"name\": \"C:\\\\T\\\\a.exe\", \"type\": \"path\", "
        "\"value\": \"C:\\\\T\\\\a.exe\", \"path\": \"C:\\\\T\\\\a.exe\", "
        "\"ownership_check\": true, \"recursive\": false, \"hash\": null, \"source\": null, "
        "\"command_lines\": [\"a /x\", \"b\"]},\n"
        " {\"type\": \"hash\", \"hash\": \"0x00\", \"source\": \"D:\\\\b.exe\"}]}";
    const std::string csv =
        "Name, type,path,ownership_check,recursive,hash,source,command_lines\n"
        "C:\\T\\a.exe,path,C:\\T\\a.exe,yes,,,,\"a /x\nb\n\"\n"
        ",hash,,,,0x00,D:\\b.exe,\n";
    for (const std::string& text : {json, csv}) {
        std::vector<ImportEntry> entries;
        std::string problem;
        ASSERT_TRUE(ReadImportList(text, entries, problem)) << problem;
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].name, L"C:\\T\\a.exe");
        EXPECT_EQ(entries[0].type, L"path");
        EXPECT_EQ(entries[0].path, L"C:\\T\\a.exe");
        EXPECT_TRUE(entries[0].ownershipCheck);
        EXPECT_FALSE(entries[0].recursive);
        EXPECT_EQ(entries[0].commandLines, (std::vector<std::wstring>{L"a /x", L"b"}));
        // A missing JSON member and an empty CSV field both leave an optional text unset rather
        // than empty.
        EXPECT_FALSE(entries[1].name.has_value());
        EXPECT_EQ(entries[1].hash, L"0x00");
        EXPECT_EQ(entries[1].source, L"D:\\b.exe");
        EXPECT_FALSE(entries[1].path.has_value());
    }
}

// show --json writes a byte the documents' code page does not define as \udc80 to \udcff: it comes
// back as that escaped byte, and only those lone halves of a surrogate pair are taken.
TEST(ImportList, TakesADocumentsUndefinedBytesBack) {
    std::vector<ImportEntry> entries;
    std::string problem;
    ASSERT_TRUE(
        ReadImportList("[{\"type\": \"path\", \"path\": \"C:\\\\a\\udc81.exe\", \"command_lines\": "
                       "[\"\\udcff\"]}]",
                       entries, problem))
        << problem;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(*entries[0].path, std::wstring(L"C:\\a") + static_cast<wchar_t>(0xDC81) + L".exe");
    EXPECT_EQ(entries[0].commandLines, std::vector<std::wstring>{std::wstring(1, wchar_t(0xDCFF))});
}

TEST(ImportList, NamesTheEntryOrLineThatIsWrong) {
    const std::pair<std::string, std::string> cases[] = {
        {"{\"applications\": 3}",
         "the list must be a JSON array of applications, or an object "
         "with one in \"applications\" (as show --json prints)"},
        {"[{\"type\": \"path\", \"path\": \"a\"},\n \"b\"]",
         "entry 2: an application must be a JSON object (line 2, column 2)"},
        {"[{\"type\": \"path\", \"name\": \"n\", \"recursive\": 1}]",
         "entry 1 (n): \"recursive\" must be true or false (line 1, column 45)"},
        {"[{\"path\": \"p\", \"command_lines\": \"x\"}]",
         "entry 1 (p): \"command_lines\" must be an array of strings (line 1, column 33)"},
        {"[{\"path\": \"p\", \"command_lines\": [1]}]",
         "entry 1 (p): \"command_lines\" must hold strings only (line 1, column 34)"},
        {"[{\"type\": \"path\", \"Path\": \"p\"}]",
         "entry 1 (no name): unknown member \"Path\" (line 1, column 27); an application has: "
         "application, name, type, value, path, ownership_check, recursive, hash, executable, "
         "source, command_lines"},
        {"type,paht\npath,x\n",
         "line 1: unknown column \"paht\"; the columns are: application, "
         "name, type, value, path, ownership_check, recursive, hash, "
         "executable, source, command_lines"},
        {"type,type\n", "line 1: the column \"type\" is named twice"},
        {"type,path\npath,a,b\n", "line 2: 3 fields, but the header row names 2 columns"},
        {"type,path,recursive\npath,\"x\ny\",\npath,,maybe\n",
         "line 4: \"recursive\" must be true or false (or yes, no, 1, 0, empty), not \"maybe\""},
        {"type\n\xff\n", "line 2: bytes that are not UTF-8 (save the list as UTF-8)"},
        {"\n\n", "the list is empty: a CSV list starts with a header row naming its columns"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<ImportEntry> entries;
        std::string problem;
        EXPECT_FALSE(ReadImportList(text, entries, problem)) << text;
        EXPECT_EQ(problem, expected) << text;
    }
}

}  // namespace
