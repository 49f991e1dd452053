// What velmora-cfg shows a terminal of text read from a file.
#include "tools/velmora_cfg/formats/terminal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>

using velmora_cfg::EscapeControls;

namespace {
// Sets LC_CTYPE for the life of a test and puts the previous one back.
class CharacterSet {
public:
    explicit CharacterSet(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
        set_ = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~CharacterSet() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    bool set() const { return set_; }

private:
    std::string previous_;
    bool set_ = false;
};

using Cases = std::pair<std::string, std::string>;
}  // namespace

TEST(TerminalText, EscapesControlCharactersAndKeepsText) {
    // The same in every character set: these are ASCII.
    const Cases cases[] = {
        {"Application1_name=C:\\a.exe\n", "Application1_name=C:\\a.exe\n"},
        {"k=\x1b]0;owned\x07\n", "k=\\x1b]0;owned\\x07\n"},      // set the window title
        {"k=\x1b[2J\x1b[H\tv\r\n", "k=\\x1b[2J\\x1b[H\tv\r\n"},  // clear the screen
        {"k=hidden\rshown\r", "k=hidden\\x0dshown\\x0d"},        // overwrite a line
        {"a\x7f-b", "a\\x7f-b"},                                 // DEL
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown) << text;
}

TEST(TerminalText, ReadsUtf8ByCharacters) {
    const CharacterSet utf8("C.UTF-8");
    if (!utf8.set()) GTEST_SKIP() << "this C library has no UTF-8 locale";
    const Cases cases[] = {
        {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
        {"\xC2\x9B[2J", "\\xc2\\x9b[2J"},                    // C1 CSI in UTF-8
        {"caf\xE9 \x9b[2J \x93", "caf\xE9 \\x9b[2J \\x93"},  // stray bytes
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown) << text;
}

TEST(TerminalText, ReadsCharactersInTheLocalesCharacterSet) {
    // In an 8-bit character set every byte is a character of its own: 0x9B is the C1 CSI.
    const CharacterSet c("C");
    ASSERT_TRUE(c.set());
    EXPECT_EQ(EscapeControls("\x1b[1m \x9b[1m"), "\\x1b[1m \\x9b[1m");
}

TEST(TerminalText, Windows1252HasCharactersWhereLatin1HasC1Controls) {
    // A Windows console in code page 1252 shows 0x93 and 0x9B as quotation marks.
    const CharacterSet windows1252(".1252");
    if (!windows1252.set()) GTEST_SKIP() << "no Windows-1252 locale here";
    EXPECT_EQ(EscapeControls("\x93q\x94 \x9b \x1b[2J"), "\x93q\x94 \x9b \\x1b[2J");
}
