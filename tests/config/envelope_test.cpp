/*
 * Checks the envelope text helpers: when AppendSeparator adds CR LF pairs to a body, which lines
 * RemoveSignatureLines drops, and how FormatSignatureLine spells a signature.
 */
#include "config/envelope.h"

#include <gtest/gtest.h>

#include <string>

TEST(Envelope, SeparatorRule) {
    struct Case {
        std::string body, expected;
    };
    // Empty and two-byte bodies stay as they are; "k=v" gains two CR LF pairs, "k=v\r\n" gains
    // one, and bodies already ending in a blank line gain none.
    const Case cases[] = {
        {"", ""},
        {"a\n", "a\n"},              // below three bytes: nothing
        {"k=v", "k=v\r\n\r\n"},      // last byte not LF
        {"k=v\r\n", "k=v\r\n\r\n"},  // the normal case
        {"k=v\r\n\r\n", "k=v\r\n\r\n"},
        {"k=v\n\n", "k=v\n\n"},
    };
    for (const Case& c : cases) {
        std::string text = c.body;
        AppendSeparator(text);
        EXPECT_EQ(text, c.expected) << c.body;
    }
}

TEST(Envelope, RemovesOldSignatureLines) {
    std::string text = "a=1\r\n - = 00ff\r\n-=\r\n-x=2\r\nb=3\r\n";
    RemoveSignatureLines(text);
    EXPECT_EQ(text, "a=1\r\n-x=2\r\nb=3\r\n");
}

TEST(Envelope, SignatureLineIsLowerCaseDigitsInByteOrder) {
    const uint8_t signature[] = {0x00, 0xAB, 0x0F, 0xF0, 0xFF};
    EXPECT_EQ(FormatSignatureLine(signature, sizeof signature), "-=00ab0ff0ff\r\n");
    EXPECT_EQ(FormatSignatureLine(signature, 0), "-=\r\n");
}
