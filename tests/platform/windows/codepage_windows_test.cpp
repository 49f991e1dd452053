#include <gtest/gtest.h>
#include <windows.h>

#include "platform/codepage.h"

TEST(CodePageWindows, EveryByteRoundTripsThroughWideText) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(platform::WideToAnsi(platform::AnsiToWide(byte)), byte) << "byte " << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::WideToAnsi(platform::AnsiToWide(all)), all);
}

TEST(CodePageWindows, ConvertsAsTheSystemsAnsiCodePage) {
    // Whatever the machine's code page, its own conversion of each byte is the reference.
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t expected[4] = {};
        const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, expected, 4);
        if (units <= 0) continue;  // a lead byte of a multibyte code page: no character alone
        EXPECT_EQ(platform::AnsiToWide(std::string(1, byte)), std::wstring(expected, units))
            << "byte " << b;
    }
}

TEST(CodePageWindows, CharactersTheCodePageLacksBecomeItsDefaultCharacter) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "written for code page 1252, this machine has " << GetACP();
    EXPECT_EQ(platform::AnsiToWide("Gr\xFC\xDF"
                                   "e \x80"),
              L"Grüße €");
    EXPECT_EQ(platform::WideToAnsi(L"Grüße €"),
              "Gr\xFC\xDF"
              "e \x80");
    EXPECT_EQ(platform::WideToAnsi(L"\x4E2D"), "?");
}

TEST(CodePageWindows, CountsUtf16Units) {
    EXPECT_EQ(platform::Utf16Length(L"abc"), 3u);
    EXPECT_EQ(platform::Utf16Length(L"a\U0001F600"), 3u);  // outside the basic plane: two units
}
