// What velmora-cfg shows a terminal of text read from a file.
#include "tools/velmora_cfg/terminal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using velmora_cfg::EscapeControls;

TEST(TerminalText, EscapesControlCharactersAndKeepsText) {
    const std::pair<std::string, std::string> cases[] = {
        {"Application1_name=C:\\a.exe\n", "Application1_name=C:\\a.exe\n"},
        {"k=\x1b]0;owned\x07\n", "k=\\x1b]0;owned\\x07\n"},      // set the window title
        {"k=\x1b[2J\x1b[H\tv\r\n", "k=\\x1b[2J\\x1b[H\tv\r\n"},  // clear the screen
        {"k=hidden\rshown\r", "k=hidden\\x0dshown\\x0d"},        // overwrite a line
        {"a\x7f-b", "a\\x7f-b"},                                 // DEL
        {std::string("a\0b", 3), "a\\x00b"},
        {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},  // UTF-8
        {"\xC2\x9B[2J", "\\xc2\\x9b[2J"},                                        // C1 CSI in UTF-8
        {"caf\xE9 \x9b[2J \x93", "caf\xE9 \\x9b[2J \\x93"},                      // stray bytes
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(EscapeControls(text), shown) << text;
}

TEST(TerminalText, ReadsCharactersInTheLocalesCharacterSet) {
    // In an 8-bit character set every byte is a character of its own: 0x9B is the C1 CSI.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(EscapeControls("\x1b[1m \x9b[1m"), "\\x1b[1m \\x9b[1m");
    std::setlocale(LC_CTYPE, previous.c_str());
}
