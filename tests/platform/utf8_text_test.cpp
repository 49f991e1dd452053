#include "platform/utf8_text.h"

#include <gtest/gtest.h>

// What lint reports as UTF-8 in a single-byte code page: whole valid UTF-8 with a sequence.
TEST(Utf8Text, TellsTextThatHoldsUtf8Sequences) {
    EXPECT_TRUE(platform::HoldsUtf8Sequences("C:\\B\xC3\xBCro\\app.exe"));
    EXPECT_TRUE(platform::HoldsUtf8Sequences("\xE2\x82\xAC"));
    EXPECT_FALSE(platform::HoldsUtf8Sequences("C:\\Tools\\app.exe"));    // ASCII only
    EXPECT_FALSE(platform::HoldsUtf8Sequences("C:\\B\xFCro\\app.exe"));  // Windows-1252
    EXPECT_FALSE(platform::HoldsUtf8Sequences("\xC3\xBC and \xFC"));     // mixed
    EXPECT_FALSE(platform::HoldsUtf8Sequences("\xC0\xAF"));              // overlong
}

// A document's escaped byte reaches a list as \udc81 in JSON, which the reader keeps in the
// UTF-8 form of U+DC81: it comes through as that escaped byte, anything else invalid as U+FFFD.
TEST(Utf8Text, TakesADocumentsEscapedBytesBack) {
    EXPECT_EQ(platform::WideFromUtf8("a\xED\xB2\x81z"),
              std::wstring(L"a") + static_cast<wchar_t>(0xDC81) + L"z");
    EXPECT_EQ(platform::WideFromUtf8("\xED\xB3\xBF"),
              std::wstring(1, static_cast<wchar_t>(0xDCFF)));
    EXPECT_EQ(platform::WideFromUtf8("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");  // U+D800: no byte
    EXPECT_EQ(platform::WideFromUtf8("\xFF"), L"\uFFFD");
}
