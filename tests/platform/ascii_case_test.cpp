#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

TEST(AsciiCase, EqualityFoldsOnlyTheLettersAToZ) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view a;
        std::string_view b;
        bool equal;
    } cases[] = {
        {"Application1_name", "APPLICATION1_NAME", true},
        {"hash", "HaSh", true},
        {"", "", true},
        {"@[`{", "`{@[", false},     // the neighbours of A-Z and a-z do not fold
        {"\xC4", "\xE4", false},     // Windows-1252 letters beyond ASCII keep their case
        {"ab", "abc", false},        // a prefix is not equal
        {"a\0b"sv, "A\0B"sv, true},  // zero bytes are characters like the others
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        const std::wstring wideA(c.a.begin(), c.a.end()), wideB(c.b.begin(), c.b.end());
        EXPECT_EQ(platform::EqualsIgnoringAsciiCase(wideA, wideB), c.equal) << c.a << " / " << c.b;
    }
}

// Every character against every character of the first 512: equal exactly when they are the
// same or the same letter A to Z in either case, in narrow and wide text alike.
TEST(AsciiCase, ExactlyTheTwentySixLettersFold) {
    for (int a = 0; a < 512; ++a) {
        for (int b = 0; b < 512; ++b) {
            const bool sameLetter =
                a != b && (a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z';
            const bool expected = a == b || sameLetter;
            const std::wstring wideA(1, static_cast<wchar_t>(a)), wideB(1, static_cast<wchar_t>(b));
            ASSERT_EQ(platform::EqualsIgnoringAsciiCase(wideA, wideB), expected) << a << " / " << b;
            if (a < 256 && b < 256) {
                const std::string narrowA(1, static_cast<char>(a)),
                    narrowB(1, static_cast<char>(b));
                ASSERT_EQ(platform::EqualsIgnoringAsciiCase(narrowA, narrowB), expected)
                    << a << " / " << b;
            }
        }
    }
}

TEST(AsciiCase, PrefixAndUpperCase) {
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("APPLICATION12_name", "Application"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("commandline", "CommandLine"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("x", ""));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("Applicatio", "Application"));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("Applikation1", "Application"));

    EXPECT_EQ(platform::ToUpperAscii(std::wstring(L"velmora.png")), L"VELMORA.PNG");
    EXPECT_EQ(platform::ToUpperAscii(std::wstring(L"a\u00e4z{`@[\u0131i")),
              L"A\u00e4Z{`@[\u0131I");  // ä and the dotless i stay as they are
}
