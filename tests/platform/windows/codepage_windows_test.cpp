#include <gtest/gtest.h>
#include <windows.h>

#include "platform/codepage.h"
#include "platform/codepage_setting.h"
#include "platform/locale_text.h"

TEST(CodePageWindows, EveryByteRoundTripsThroughWideText) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(platform::WideToDocument(platform::DocumentToWide(byte)).bytes, byte)
            << "byte " << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::WideToDocument(platform::DocumentToWide(all)).bytes, all);
}

TEST(CodePageWindows, ConvertsAsTheSystemsAnsiCodePage) {
    // Whatever the machine's code page, its own conversion of each byte is the reference, but
    // for the bytes it reads as the C1 control of the same number: undefined, as on Linux.
    for (int b = 1; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        wchar_t expected[4] = {};
        const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, expected, 4);
        if (units <= 0) continue;  // a lead byte of a multibyte code page: no character alone
        std::wstring wide(expected, units);
        if (units == 1 && b >= 0x80 && b <= 0x9F && expected[0] == b)
            wide = std::wstring(1, static_cast<wchar_t>(platform::kEscapedByteBase + b));
        EXPECT_EQ(platform::DocumentToWide(std::string(1, byte)), wide) << "byte " << b;
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(platform::DocumentToWide("a\x81\x8D\x8F\x90\x9D\x80"),
                  L"a\xDC81\xDC8D\xDC8F\xDC90\xDC9D€");
    }
    EXPECT_EQ(platform::DocumentCodePage(), GetACP());
    EXPECT_TRUE(platform::UseDocumentCodePage(GetACP()));
    EXPECT_FALSE(platform::UseDocumentCodePage(GetACP() == 1251 ? 1252 : 1251));
}

// No best fit and no default character: what the code page lacks is refused, named and placed.
TEST(CodePageWindows, CharactersTheCodePageLacksAreRefused) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "written for code page 1252, this machine has " << GetACP();
    EXPECT_EQ(platform::DocumentToWide("Gr\xFC\xDF"
                                       "e \x80"),
              L"Grüße €");
    EXPECT_EQ(platform::WideToDocument(L"Grüße €").bytes,
              "Gr\xFC\xDF"
              "e \x80");
    const struct {
        std::wstring text;
        char32_t refused;
        size_t at, character;
    } cases[] = {
        {L"\x4E2D", 0x4E2D, 0, 1},
        {L"a\u0100", 0x0100, 1, 2},              // Ā: best fit would write A
        {L"x\U0001F600y\u0416", 0x1F600, 1, 2},  // a surrogate pair is one character
        {L"\u00E9\u0416", 0x0416, 1, 2},
    };
    for (const auto& c : cases) {
        const platform::DocumentEncoding encoded = platform::WideToDocument(c.text);
        EXPECT_FALSE(encoded.ok);
        EXPECT_EQ(encoded.refused, c.refused);
        EXPECT_EQ(encoded.refusedAt, c.at);
        EXPECT_EQ(encoded.character, c.character);
    }
    // This machine's own text (names, messages) keeps the system's conversion.
    EXPECT_EQ(platform::WideToLocale(L"\x4E2D"), "?");
}

TEST(CodePageWindows, TheSettingIsTheSystemsCodePage) {
    const platform::CodePageSetting setting = platform::SetUpDocumentCodePage(std::nullopt);
    EXPECT_EQ(setting.codePage, GetACP());
    EXPECT_EQ(setting.problem, "");
    const std::string other = GetACP() == 1251 ? "1252" : "1251";
    EXPECT_NE(platform::SetUpDocumentCodePage(other).problem, "");
}

TEST(CodePageWindows, CountsUtf16Units) {
    EXPECT_EQ(platform::Utf16Length(L"abc"), 3u);
    EXPECT_EQ(platform::Utf16Length(L"a\U0001F600"), 3u);  // outside the basic plane: two units
}
