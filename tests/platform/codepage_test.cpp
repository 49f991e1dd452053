#include "platform/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, RoundTripsEveryByteThroughWideText) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::WideToAnsi(platform::AnsiToWide(all)), all);
}

TEST(CodePage, ConvertsUtf8TextToCharacters) {
    EXPECT_EQ(platform::AnsiToWide("C:\\Programme\\Gr\xC3\xBC\xC3\x9F"
                                   "e.exe"),
              L"C:\\Programme\\Grüße.exe");
    EXPECT_EQ(platform::WideToAnsi(L"Grüße"),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
}

TEST(CodePage, CountsUtf16Units) {
    EXPECT_EQ(platform::Utf16Length(L"abc"), 3u);
    EXPECT_EQ(platform::Utf16Length(L"a\U0001F600"), 3u);  // outside the basic plane: two units
}

// Text that is not valid in the locale reaches the screen as Windows-1252, never as stray bytes.
TEST(CodePage, DisplayTextFallsBackToWindows1252) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"C:\\Gr\xC3\xBC\xC3\x9F"
         "e.exe",
         L"C:\\Grüße.exe"},                                           // valid UTF-8 stays as it is
        {"caf\xE9 \x80 \x93quoted\x94", L"café € “quoted”"},          // Windows-1252 bytes
        {"\xC3\xBC and \xFC", L"Ã¼ and ü"},                           // mixed: read whole as 1252
        {"\x81\x8D\x8F\x90\x9D", L"\u0081\u008D\u008F\u0090\u009D"},  // undefined in 1252
        {"", L""},
    };
    for (const auto& [bytes, shown] : cases) {
        const std::wstring display = platform::AnsiToDisplayText(bytes);
        EXPECT_EQ(display, shown) << bytes;
        for (const wchar_t c : display) EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << bytes;
    }
}
