#include "platform/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsEveryByteThroughWideText) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::WideToAnsi(platform::AnsiToWide(all)), all);
}

TEST(CodePage, ConvertsUtf8TextToCharacters) {
    EXPECT_EQ(platform::AnsiToWide("C:\\Programme\\Gr\xC3\xBC\xC3\x9F" "e.exe"), L"C:\\Programme\\Grüße.exe");
    EXPECT_EQ(platform::WideToAnsi(L"Grüße"), "Gr\xC3\xBC\xC3\x9F" "e");
}

TEST(CodePage, CountsUtf16Units) {
    EXPECT_EQ(platform::Utf16Length(L"abc"), 3u);
    EXPECT_EQ(platform::Utf16Length(L"a\U0001F600"), 3u);  // outside the basic plane: two units
}
