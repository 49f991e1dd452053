#include "config/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/pair_list.h"

TEST(KeyIndex, KeysEqualIgnoringOnlyTheCaseOfAsciiLettersHashAlike) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"a", "A", true},
        {"applications", "APPLICATIONS", true},  // longer than a word
        {"Application12345_ruleValue", "aPPLICATION12345_RULEVALUE", true},
        {"abcdefgh", "ABCDEFGH", true},  // exactly a word
        {"abcdefgh", "ABCDEFGI", false},
        {"Application1_name", "Application1_namf", false},    // differs in the last byte
        {"xApplication1_name", "yApplication1_name", false},  // and in the first
        {"@[`{", "`{@[", false},  // the neighbours of A-Z and a-z do not fold
        {"@", "`", false},
        {"[", "{", false},
        {"K\xC3\xA9", "k\xC3\xA9", true},
        {"K\xC3\x89", "k\xC3\xA9", false},  // nor do bytes above 127
        {"\xC1", "\xE1", false},
        {"short", "shorter", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeysEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        if (c.equal) {
            EXPECT_EQ(KeyIndex::Hash(c.a), KeyIndex::Hash(c.b)) << c.a;
        }
    }
}

// Keys whose probes start in the last two slots of 16 run on over the end to the first slots,
// where keys that start there are pushed along too; erasing must close every gap it leaves, in
// whatever order the keys go.
TEST(KeyIndex, ProbeRunsThatWrapAroundTheEndAgreeWithASet) {
    constexpr size_t kSlots = 16;
    std::vector<std::string> atTheEnd, atTheStart;
    for (int i = 0; atTheEnd.size() < 6 || atTheStart.size() < 4; ++i) {
        const std::string key = "key" + std::to_string(i);
        const size_t home = KeyIndex::HomeSlot(KeyIndex::Hash(key), kSlots);
        if (home >= kSlots - 2 && atTheEnd.size() < 6) atTheEnd.push_back(key);
        if (home <= 1 && atTheStart.size() < 4) atTheStart.push_back(key);
    }
    std::vector<std::string> keys = atTheEnd;
    keys.insert(keys.begin() + 3, atTheStart.begin(), atTheStart.end());

    PairList owner;  // the pairs the index points at
    for (const std::string& key : keys) owner.addPair(key, key);

    std::vector<std::vector<std::string>> eraseOrders = {keys, {keys.rbegin(), keys.rend()}};
    for (unsigned seed = 1; seed <= 4; ++seed) {
        eraseOrders.push_back(keys);
        std::shuffle(eraseOrders.back().begin(), eraseOrders.back().end(), std::mt19937(seed));
    }
    for (const auto& order : eraseOrders) {
        KeyIndex index;
        index.Reserve(keys.size());
        ASSERT_EQ(index.SlotCount(), kSlots);
        std::set<std::string> present;
        for (const std::string& key : keys) {
            const uint64_t hash = KeyIndex::Hash(key);
            const KeyIndex::Found found = index.Find(key, hash);
            ASSERT_EQ(found.pair, nullptr);
            index.Insert(owner.findPair(key), hash, found.freeSlot);
            present.insert(key);
        }
        for (const std::string& gone : order) {
            EXPECT_TRUE(index.Erase(gone));
            EXPECT_FALSE(index.Erase(gone));
            present.erase(gone);
            EXPECT_EQ(index.Size(), present.size());
            for (const std::string& key : keys) {
                const Pair* pair = index.Find(key);
                EXPECT_EQ(pair != nullptr, present.count(key) == 1) << key << " after " << gone;
                if (pair) {
                    EXPECT_EQ(pair->key(), key);
                }
            }
        }
    }
}
