/*
 * Checks embedded resources. FindResource looks data up by name and type, and names match in
 * either case. LoadStringRes returns string-table text with its quotes, backslashes and trailing
 * line feeds kept, and id 1 yields empty text.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

TEST(Resources, HtmlResourcesHaveCrLfLines) {
    const auto head = platform::FindResource("HEAD", "HTML");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->substr(0, 4), "    ");
    EXPECT_EQ(head->substr(head->size() - 2), "\r\n");
    // The first line feed follows straight after the first carriage return, so lines end with CR
    // LF.
    EXPECT_EQ(head->find("\n"), head->find("\r\n") + 1);
    EXPECT_TRUE(platform::FindResource("velmora", "png"));  // names ignore case
    EXPECT_FALSE(platform::FindResource("VELMORA", "HTML"));
}

TEST(Resources, StringTableKeepsEscapesAndTrailingText) {
    EXPECT_EQ(platform::LoadStringRes(128), L"Velmora Professional");
    EXPECT_EQ(platform::LoadStringRes(57600), L"Create a new document\nNew");
    EXPECT_EQ(platform::LoadStringRes(62412),
              L"File name cannot contain the following characters: < > : \" / \\ |\n\n");
    EXPECT_EQ(platform::LoadStringRes(62411).substr(platform::LoadStringRes(62411).size() - 4),
              L"). \n");
    EXPECT_EQ(platform::LoadStringRes(1), L"");
}
