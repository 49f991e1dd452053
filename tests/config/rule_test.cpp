/*
 * Checks CRule's hash text and command-line accessors: a hash of the wrong length reads back
 * empty, and a command-line index outside the list reads as an empty string.
 */
#include "config/rule.h"

#include <gtest/gtest.h>

TEST(RuleRecord, HashText) {
    CRule rule;
    EXPECT_EQ(rule.GetHashText(), "");
    // A 42-character value, "0X" plus 40 hex digits, is stored with the prefix and all digits in
    // lower case; one digit short or one over clears it.
    rule.SetHashText("0X00112233445566778899AABBCCDDEEFF00112233");
    EXPECT_EQ(rule.GetHashText(), "0x00112233445566778899aabbccddeeff00112233");
    rule.SetHashText("0x00112233445566778899aabbccddeeff0011223");  // 41
    EXPECT_EQ(rule.GetHashText(), "");
    rule.SetHashText("0x00112233445566778899aabbccddeeff001122334");  // 43
    EXPECT_EQ(rule.GetHashText(), "");
    // Decoding stops at the first pair that is not hexadecimal; later bytes stay.
    rule.SetHashText("0xffffzz33445566778899aabbccddeeff00112233");
    EXPECT_EQ(rule.GetHashText(), "0xffff2233445566778899aabbccddeeff00112233");
}

TEST(RuleRecord, CommandLineOutOfRangeIsEmpty) {
    CRule rule;
    rule.AddCommandLine(L"a");
    EXPECT_EQ(rule.GetCommandLine(0), L"a");
    EXPECT_EQ(rule.GetCommandLine(1), L"");
    EXPECT_EQ(rule.GetCommandLine(-1), L"");
}
