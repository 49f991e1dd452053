#include "config/pair_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<std::string> KeysInInsertionOrder(const PairList& pairs) {
    std::vector<std::string> keys;
    pairs.forEachInInsertionOrder([&](const Pair& p) {
        keys.push_back(std::string(p.key()) + "=" + std::string(p.value()));
    });
    return keys;
}
}  // namespace

TEST(PairList, KeysDifferingInCaseAreOneKeyAndReplacingKeepsThePlace) {
    PairList pairs;
    pairs.addPair("applications", "3");
    pairs.addPair("Other", "x");
    pairs.addPair("APPLICATIONS", "4");
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"applications=4", "Other=x"}));
    ASSERT_NE(pairs.findPair("Applications"), nullptr);
    EXPECT_EQ(pairs.findPair("ApPlIcAtIoNs")->value(), "4");
    EXPECT_EQ(pairs.firstPair()->key(), "Other");  // newest first
    EXPECT_EQ(pairs.firstPair()->next()->key(), "applications");
}

TEST(PairList, OnlyAsciiLettersFoldCase) {
    PairList pairs;
    pairs.addPair("K\xC3\xA9", "1");  // é
    EXPECT_EQ(pairs.findPair("k\xC3\xA9")->value(), "1");
    EXPECT_EQ(pairs.findPair("K\xC3\x89"), nullptr);  // É is another key
}

TEST(PairList, RemoveAndClear) {
    PairList pairs;
    for (const char* key : {"a", "b", "c"}) pairs.addPair(key, key);
    EXPECT_TRUE(pairs.removePair("B"));
    EXPECT_FALSE(pairs.removePair("b"));
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"a=a", "c=c"}));
    pairs.addPair("b", "again");  // a new pair goes to the end
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"a=a", "c=c", "b=again"}));
    EXPECT_TRUE(pairs.removePair("a"));
    EXPECT_TRUE(pairs.removePair("b"));
    EXPECT_EQ(pairs.firstPair(), pairs.oldestPair());
    pairs.clearPairs();
    EXPECT_EQ(pairs.firstPair(), nullptr);
    EXPECT_EQ(pairs.size(), 0u);
}

TEST(PairList, GetValueInt) {
    struct Case {
        const char* value;
        bool ok;
        int32_t expected;
    };
    const Case cases[] = {
        {" -5 ", true, -5},
        {"+7", true, 7},
        {"\t12\t", true, 12},
        {"2147483647", true, INT32_MAX},
        {"-2147483647", true, -INT32_MAX},
        {"000000000012", true, 12},
        {"12abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"2147483648", false, 0},
        {"1234567890123", false, 0},
        {"0000000000001", false, 0},
        {"1 2", false, 0},
        {"   ", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        PairList pairs;
        pairs.addPair("k", c.value);
        int32_t out = 99;
        EXPECT_EQ(pairs.findPair("k")->getValueInt(out), c.ok) << '"' << c.value << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}

TEST(PairList, IntegerCacheIsResetWhenTheValueChanges) {
    PairList pairs;
    pairs.addPair("k", "x");
    int32_t out = 0;
    EXPECT_FALSE(pairs.findPair("k")->getValueInt(out));
    pairs.addPair("K", "41");
    EXPECT_TRUE(pairs.findPair("k")->getValueInt(out));
    EXPECT_EQ(out, 41);
}

TEST(PairList, GetValueStringNeedsRoomForTheZero) {
    PairList pairs;
    pairs.addPair("k", "abc");
    char buffer[4];
    EXPECT_FALSE(pairs.findPair("k")->getValueString(buffer, 3));
    EXPECT_TRUE(pairs.findPair("k")->getValueString(buffer, 4));
    EXPECT_STREQ(buffer, "abc");
}
