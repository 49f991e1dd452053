/*
 * Checks the hex helpers. HexText writes a buffer as two lowercase digits per byte, high nibble
 * first. AppendHexByte adds one byte's two digits, in the chosen case, to text that is already
 * there. HexDigitValue reads one digit back and gives a negative value for any other character.
 * The second test ties the writer to the reader over all 256 byte values.
 */
#include "platform/hex.h"

#include <gtest/gtest.h>

#include <string>

TEST(Hex, BytesAsTwoDigitsEachHighNibbleFirst) {
    const uint8_t bytes[] = {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xA5, 0xFF};
    EXPECT_EQ(platform::HexText(bytes, sizeof bytes), "00010f107f80a5ff");
    EXPECT_EQ(platform::HexText(bytes, 0), "");

    const struct {
        uint8_t byte;
        platform::HexCase digits;
        const char* appended;
    } cases[] = {
        {0xAB, platform::HexCase::Lower, "%ab"},
        {0xAB, platform::HexCase::Upper, "%AB"},
        {0x20, platform::HexCase::Upper, "%20"},
        {0x0E, platform::HexCase::Upper, "%0E"},
    };
    for (const auto& c : cases) {
        // Starting from "%" shows that the digits are appended after the existing text rather than
        // replacing it, as in a percent escape.
        std::string text = "%";
        platform::AppendHexByte(text, c.byte, c.digits);
        EXPECT_EQ(text, c.appended);
    }
}

// Every byte value: the digits of either case read back to the byte, and no other character is
// a digit.
TEST(Hex, DigitValuesOfEitherCaseReadBack) {
    for (int byte = 0; byte < 256; ++byte) {
        for (const auto digits : {platform::HexCase::Lower, platform::HexCase::Upper}) {
            std::string text;
            platform::AppendHexByte(text, static_cast<uint8_t>(byte), digits);
            ASSERT_EQ(text.size(), 2u);
            // The high digit counts sixteens: 0xA5 writes "a5" and reads back as 10 * 16 + 5 =
            // 165.
            EXPECT_EQ(platform::HexDigitValue(text[0]) * 16 + platform::HexDigitValue(text[1]),
                      byte);
        }
        // Values above 127 become negative where char is signed, so HexDigitValue must refuse
        // those characters as well.
        const char c = static_cast<char>(byte);
        const bool digit =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        EXPECT_EQ(platform::HexDigitValue(c) >= 0, digit) << byte;
    }
}
