// The JSON strings of velmora-cfg's reports: valid JSON whatever a file's values hold.
#include "tools/velmora_cfg/formats/json_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/support/json_reader.h"
#include "tests/support/test_support.h"

using velmora_cfg::JsonDocumentString;
using velmora_cfg::JsonString;

namespace {

TEST(JsonText, EscapesWhatJsonForbidsAndReadsBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"plain text", "\"plain text\""},
        {"D:\\\"odd\"\\a.exe", "\"D:\\\\\\\"odd\\\"\\\\a.exe\""},
        {"tab\there", "\"tab\\there\""},
        {"cr\r lf\n", "\"cr\\r lf\\n\""},
        {std::string("\x01 nul\0 esc\x1b del\x7f", 16),
         "\"\\u0001 nul\\u0000 esc\\u001b del\\u007f\""},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(JsonString(text), json);
        EXPECT_EQ(testing_support::ParseJson(JsonString(text)).String(), text) << json;
    }
}

#ifndef _WIN32
// The tests run in a UTF-8 locale: characters leave as \u escapes (a surrogate pair beyond the
// first plane), and a byte that is no UTF-8 as U+FFFD, never as a lone surrogate.
TEST(JsonText, WritesOtherCharactersAsEscapesAndBadBytesAsReplacement) {
    EXPECT_EQ(JsonString("caf\xc3\xa9"), "\"caf\\u00e9\"");
    EXPECT_EQ(JsonString("\xf0\x9f\x94\x91"), "\"\\ud83d\\udd11\"");
    EXPECT_EQ(JsonString("a\xff"
                         "b"),
              "\"a\\ufffdb\"");
    EXPECT_EQ(testing_support::ParseJson(JsonString("caf\xc3\xa9 \xf0\x9f\x94\x91")).String(),
              "caf\xc3\xa9 \xf0\x9f\x94\x91");
}
#endif

// A document's text is read in its code page; a byte the code page does not define is written
// as the lone surrogate U+DC80..U+DCFF that stands for it (Python's "surrogateescape").
TEST(JsonText, ADocumentsTextIsReadInItsCodePage) {
    if (!testing_support::CodePagesCanBeChosen())
        GTEST_SKIP() << testing_support::kOnlyTheSystemsCodePage;
    const testing_support::CodePageInUse codePage(1252);
    EXPECT_EQ(JsonDocumentString("caf\xE9 \x80 \x81"), "\"caf\\u00e9 \\u20ac \\udc81\"");
    const testing_support::CodePageInUse japanese(932);
    EXPECT_EQ(JsonDocumentString("\x95\\"), "\"\\u8868\"");
}

}  // namespace
