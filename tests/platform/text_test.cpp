/*
 * Checks ReplaceAll for narrow and wide strings. It scans left to right and resumes after each
 * replacement, so inserted text is never searched again. With "aaa", the match at 0 uses up the
 * second a, which gives "ba". An empty search string leaves the text unchanged.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

TEST(ReplaceAll, OnePassFromTheLeftNeverSearchingWhatItPutIn) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* replaced;
    } cases[] = {
        {"a*pb*p", "*p", "%ProgramFiles%", "a%ProgramFiles%b%ProgramFiles%"},
        {"%X%", "%X%", "%X%%X%", "%X%%X%"},  // the replacement holds what it replaces
        {"aaa", "aa", "b", "ba"},            // overlapping occurrences: the leftmost wins
        {"?r?oC:\\x", "?o", "", "?rC:\\x"},
        {"no match", "zz", "y", "no match"},
        {"", "a", "b", ""},
        {"text", "", "x", "text"},  // nothing to look for, nothing replaced
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ReplaceAll(c.text, c.from, c.to), c.replaced) << c.text;
    }
    EXPECT_EQ(platform::ReplaceAll(std::wstring(L"C:\\*d\\*d"), L"*d", L"%SystemDrive%"),
              L"C:\\%SystemDrive%\\%SystemDrive%");
}
