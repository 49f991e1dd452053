// The text of documents in the code page of the workstations, through glibc's iconv. The bytes
// expected are what Python's codecs (and Windows) make of the same text.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using testing_support::CodePageInUse;

namespace {

struct CodePageCase {
    unsigned codePage;
    std::wstring text;
    std::string bytes;
};

void PrintTo(const CodePageCase& c, std::ostream* out) { *out << "code page " << c.codePage; }

class EveryCodePage : public testing::TestWithParam<CodePageCase> {};

const CodePageCase kCases[] = {
    {1252, L"Gr\u00FC\u00DFe \u20AC",
     "Gr\xFC\xDF"
     "e \x80"},
    {1250, L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},
    {1251, L"\u041E\u0442\u0434\u0435\u043B", "\xCE\xF2\xE4\xE5\xEB"},
    {1253, L"\u03A9\u03BC\u03AD\u03B3\u03B1", "\xD9\xEC\xDD\xE3\xE1"},
    {1254, L"\u0130stanbul \u011F", "\xDDstanbul \xF0"},
    {1255, L"\u05E9\u05DC\u05D5\u05DD", "\xF9\xEC\xE5\xED"},
    {1256, L"\u0633\u0644\u0627\u0645", "\xD3\xE1\xC7\xE3"},
    {1257, L"\u0104\u017Euolas", "\xC0\xFEuolas"},
    {1258, L"\u0110\u00E0", "\xD0\xE0"},
    {874, L"\u0E44\u0E17\u0E22", "\xE4\xB7\xC2"},
    // The second byte of 表 is a backslash.
    {932, L"C:\\\u8868\u793A\uFF71\\a.exe", "C:\\\x95\\\x8E\xA6\xB1\\a.exe"},
    // Windows' 936 has the euro sign alone at 0x80 (Python's gbk lacks it; glibc has it).
    {936, L"\u4E2D\u6587\u20AC", "\xD6\xD0\xCE\xC4\x80"},
    {949, L"\uD55C\uAD6D\uC5B4", "\xC7\xD1\xB1\xB9\xBE\xEE"},
    {950, L"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
    {65001, L"\u0416\u20AC\U0001F600", "\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80"},
};

TEST_P(EveryCodePage, WritesAndReadsTheWorkstationsBytes) {
    const CodePageCase& c = GetParam();
    const CodePageInUse codePage(c.codePage);
    const platform::DocumentEncoding encoded = platform::WideToDocument(c.text);
    ASSERT_TRUE(encoded.ok) << "refused U+" << std::hex << static_cast<unsigned>(encoded.refused);
    EXPECT_EQ(encoded.bytes, c.bytes);
    EXPECT_EQ(platform::DocumentToWide(c.bytes), c.text);
    EXPECT_EQ(platform::DocumentToDisplay(c.bytes), c.text);
}

// No byte is lost: every byte alone comes back as it was, one the code page does not define
// carried as an escaped byte. ASCII is ASCII everywhere. All bytes in one text come back whole
// where a byte is a character; in a double-byte code page they pair into characters, some of
// which have two forms (the NEC and IBM extensions of 932 and 950): those come back in the form
// Windows writes, which reads as the same characters.
TEST_P(EveryCodePage, KeepsEveryByteAndReadsAsciiAsItself) {
    const unsigned codePage = GetParam().codePage;
    const CodePageInUse inUse(codePage);
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        all += byte;
        const std::wstring wide = platform::DocumentToWide(byte);
        ASSERT_EQ(wide.size(), 1u) << "byte " << b;
        if (b < 0x80) {
            EXPECT_EQ(wide[0], static_cast<wchar_t>(b)) << "byte " << b;
        }
        EXPECT_EQ(platform::WideToDocument(wide).bytes, byte) << "byte " << b;
    }
    const std::wstring read = platform::DocumentToWide(all);
    const std::string written = platform::WideToDocument(read).bytes;
    if (platform::AsciiBytesAreCharacters(codePage)) {
        EXPECT_EQ(written, all);
    } else {
        EXPECT_EQ(platform::DocumentToWide(written), read);
    }
}

INSTANTIATE_TEST_SUITE_P(CodePage, EveryCodePage, testing::ValuesIn(kCases));

// A character the code page lacks is refused, never written as "?" or a look-alike: the refusal
// names it and its place.
TEST(CodePage, RefusesACharacterTheCodePageCannotHold) {
    const struct {
        unsigned codePage;
        std::wstring text;
        char32_t refused;
        size_t at;
    } cases[] = {
        {1252, L"C:\\\u041E\u0442", 0x041E, 3},  // Cyrillic in Western European
        {1252, L"a\u0100", 0x0100, 1},           // Ā: no best fit to A
        {1252, L"\u0081", 0x0081, 0},            // 0x81 is undefined, so is its C1 control
        {1251, L"caf\u00E9", 0x00E9, 3},
        {1258, L"Vi\u1EC7t", 0x1EC7, 2},  // precomposed; the code page holds only its parts
        {932, L"5\u20AC", 0x20AC, 1},     // Japanese Windows has no euro sign
        {936, L"x\U0001F600", 0x1F600, 1},
        {65001, std::wstring(L"a") + static_cast<wchar_t>(0xD800), 0xD800, 1},  // lone surrogate
    };
    for (const auto& c : cases) {
        const CodePageInUse codePage(c.codePage);
        const platform::DocumentEncoding encoded = platform::WideToDocument(c.text);
        EXPECT_FALSE(encoded.ok) << "code page " << c.codePage;
        EXPECT_EQ(encoded.refused, c.refused) << "code page " << c.codePage;
        EXPECT_EQ(encoded.refusedAt, c.at) << "code page " << c.codePage;
        EXPECT_EQ(encoded.character, c.at + 1) << "code page " << c.codePage;
    }
    const CodePageInUse windows1252(1252);
    EXPECT_EQ(platform::RefusedCharacterText(platform::WideToDocument(L"ab \u0416")),
              L"\"\u0416\" (U+0416, character 4)");
}

// A letter and a combining accent of 1258 stay two characters, as Windows reads them, so the
// bytes come back as they were (glibc alone would join them into one).
TEST(CodePage, Vietnamese1258KeepsCombiningAccentsApart) {
    const CodePageInUse codePage(1258);
    EXPECT_EQ(platform::DocumentToWide("e\xEC"), L"e\u0301");
    EXPECT_EQ(platform::WideToDocument(L"e\u0301").bytes, "e\xEC");
}

// A double-byte code page's lone lead byte and broken sequences are kept byte for byte, and the
// characters around them read.
TEST(CodePage, KeepsBrokenDoubleByteSequences) {
    const CodePageInUse codePage(932);
    // A lead byte before a blank (no second byte of any character); 表; a lead byte at the end.
    const std::string bytes = "a\x81 b\x95\\c\x95";
    const std::wstring wide = platform::DocumentToWide(bytes);
    EXPECT_EQ(wide, std::wstring(L"a") + static_cast<wchar_t>(0xDC81) + L" b\u8868c" +
                        static_cast<wchar_t>(0xDC95));
    EXPECT_EQ(platform::WideToDocument(wide).bytes, bytes);
    EXPECT_EQ(platform::DocumentToDisplay(bytes), L"a\u27E881\u27E9 b\u8868c\u27E895\u27E9");
}

// glibc's iconv for 949 stops past a pair of bytes that maps to nothing: the pair is kept byte for
// byte all the same, and the byte after it read as what it is.
TEST(CodePage, KeepsAPairThatMapsToNothing) {
    const CodePageInUse codePage(949);
    const std::string bytes = "\xA2\xE8\x04\xA4\xB5";
    const std::wstring wide = platform::DocumentToWide(bytes);
    const std::wstring expected = {static_cast<wchar_t>(0xDCA2), static_cast<wchar_t>(0xDCE8),
                                   L'\x04', L'\u3145'};
    EXPECT_EQ(wide, expected);
    EXPECT_EQ(platform::WideToDocument(wide).bytes, bytes);
}

TEST(CodePage, ShowsUndefinedBytesInAngleBrackets) {
    const CodePageInUse codePage(1252);
    EXPECT_EQ(platform::DocumentToDisplay("C:\\Caf\xE9\x81\x8D\x8F\x90\x9D"),
              L"C:\\Caf\u00E9\u27E881\u27E9\u27E88D\u27E9\u27E88F\u27E9\u27E890\u27E9"
              L"\u27E89D\u27E9");
    EXPECT_EQ(platform::DocumentToDisplay(""), L"");
}

TEST(CodePage, UsesOnlyTheWorkstationsCodePages) {
    const CodePageInUse codePage(1251);
    std::string problem;
    EXPECT_FALSE(platform::UseDocumentCodePage(437, &problem));
    EXPECT_NE(problem.find("code page 437 is not the ANSI code page of a Windows workstation"),
              std::string::npos)
        << problem;
    EXPECT_EQ(platform::DocumentCodePage(), 1251u) << "the code page in use stays";
    EXPECT_EQ(platform::CodePageName(1251), "Windows-1251");
    EXPECT_EQ(platform::CodePageName(65001), "UTF-8");
    EXPECT_TRUE(platform::IsSingleByteCodePage(874));
    EXPECT_FALSE(platform::IsSingleByteCodePage(932));
    EXPECT_FALSE(platform::AsciiBytesAreCharacters(950));
    EXPECT_TRUE(platform::AsciiBytesAreCharacters(65001));
}

TEST(CodePage, ReadsACodePageNumberAsAdministratorsWriteIt) {
    unsigned codePage = 0;
    std::string problem;
    EXPECT_TRUE(platform::ParseCodePage(" 932\t", codePage, problem));
    EXPECT_EQ(codePage, 932u);
    for (const char* bad : {"", "cp1252", "1252x", "-1252", "99999999999"}) {
        EXPECT_FALSE(platform::ParseCodePage(bad, codePage, problem)) << bad;
        EXPECT_NE(problem.find("is not a code page number"), std::string::npos) << problem;
    }
    EXPECT_FALSE(platform::ParseCodePage("850", codePage, problem));
    EXPECT_NE(problem.find("874, 932, 936, 949, 950, 1250 to 1258 and 65001"), std::string::npos);
}

TEST(CodePage, CountsUtf16Units) {
    EXPECT_EQ(platform::Utf16Length(L"abc"), 3u);
    EXPECT_EQ(platform::Utf16Length(L"a\U0001F600"), 3u);  // outside the basic plane: two units
}

}  // namespace
