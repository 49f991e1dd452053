#include "config/key_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/pair_list.h"
#include "platform/ascii_case.h"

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

// Every byte against every byte, alone and inside a word: the index reads keys eight bytes at a
// time, and folds exactly as the byte-by-byte comparison of the rest of the program does.
TEST(KeyIndex, KeysEqualFoldsExactlyTheTwentySixAsciiLetters) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string alone(1, static_cast<char>(a)), other(1, static_cast<char>(b));
            const bool expected = platform::EqualsIgnoringAsciiCase(alone, other);
            std::string inWord = "Application1_ruleSource", otherInWord = inWord;
            inWord[5] = static_cast<char>(a);  // in the first whole word
            otherInWord[5] = static_cast<char>(b);
            ASSERT_EQ(KeysEqual(alone, other), expected) << a << " / " << b;
            ASSERT_EQ(KeysEqual(inWord, otherInWord), expected) << a << " / " << b;
            if (expected) {
                ASSERT_EQ(KeyIndex::Hash(alone), KeyIndex::Hash(other)) << a << " / " << b;
                ASSERT_EQ(KeyIndex::Hash(inWord), KeyIndex::Hash(otherInWord)) << a << " / " << b;
            }
        }
    }
    const std::string upper =
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG: ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string lower = upper;
    for (char& c : lower) c = platform::AsciiLower(c);
    EXPECT_TRUE(KeysEqual(upper, lower));
    EXPECT_EQ(KeyIndex::Hash(upper), KeyIndex::Hash(lower));
}

namespace {
// Keys for the index of a document of count pairs, chosen so that several share each of the
// home slots at the end of the slots and at their start: their probe runs wrap around the end
// and, erased, leave holes at the very slot a later key starts at.
std::vector<std::string> KeysCrowdingTheEnd(size_t count, size_t& slotCount) {
    KeyIndex sizing;
    sizing.Reserve(count);
    slotCount = sizing.SlotCount();
    // Three keys at each of the last four home slots and the first two.
    constexpr size_t kPerHome = 3, kCrowded = 6 * kPerHome;
    std::vector<std::string> crowded, others;
    std::vector<size_t> perHome(slotCount, 0);
    for (int i = 0; crowded.size() + others.size() < count; ++i) {
        std::string key = "Application" + std::to_string(i) + "_ruleSource";
        const size_t home = KeyIndex::HomeSlot(KeyIndex::Hash(key), slotCount);
        const bool nearTheEnd = home + 4 >= slotCount || home < 2;
        if (nearTheEnd && perHome[home] < kPerHome) {
            ++perHome[home];
            crowded.push_back(std::move(key));
        } else if (!nearTheEnd && others.size() + kCrowded < count) {
            others.push_back(std::move(key));
        }
    }
    // The crowded keys go in among the others, not all at once.
    std::vector<std::string> keys = others;
    for (size_t i = 0; i < crowded.size(); ++i)
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i * keys.size() / crowded.size()),
                    crowded[i]);
    return keys;
}

// What the index answers for key, as an owner-side answer: the pair's key, or "" for none.
std::string Lookup(const KeyIndex& index, const std::string& key) {
    const Pair* pair = index.Find(key);
    return pair ? std::string(pair->key()) : std::string();
}
}  // namespace

// The index against std::map, the obvious model: a few hundred keys inserted, then erased in
// several orders, and erased and put back at random; after every step each key the model holds
// is found (in any case of its letters) and each key it does not hold is gone.
TEST(KeyIndex, AgreesWithAMapThroughInsertsAndErasesInManyOrders) {
    size_t slotCount = 0;
    const std::vector<std::string> keys = KeysCrowdingTheEnd(300, slotCount);
    ASSERT_EQ(keys.size(), 300u);
    ASSERT_EQ(slotCount, 512u);

    PairList owner;  // the pairs the index points at
    for (const std::string& key : keys) owner.addPair(key, key);

    auto insert = [&](KeyIndex& index, std::map<std::string, Pair*>& model,
                      const std::string& key) {
        index.Reserve(index.Size() + 1);
        const uint64_t hash = KeyIndex::Hash(key);
        const KeyIndex::Found found = index.Find(key, hash);
        ASSERT_EQ(found.pair, nullptr) << key;
        index.Insert(owner.findPair(key), hash, found.freeSlot);
        model[key] = owner.findPair(key);
    };
    auto agree = [&](const KeyIndex& index, const std::map<std::string, Pair*>& model,
                     const std::string& step) {
        ASSERT_EQ(index.Size(), model.size()) << step;
        for (const std::string& key : keys) {
            const bool held = model.count(key) == 1;
            ASSERT_EQ(Lookup(index, key), held ? key : std::string()) << key << " after " << step;
            std::string upper = key;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_EQ(index.Find(upper), held ? model.at(key) : nullptr)
                << upper << " after " << step;
        }
    };

    std::vector<std::vector<std::string>> eraseOrders = {keys, {keys.rbegin(), keys.rend()}};
    std::vector<std::string> alternate;  // every other key, then the rest
    for (size_t start : {0, 1})
        for (size_t i = start; i < keys.size(); i += 2) alternate.push_back(keys[i]);
    eraseOrders.push_back(alternate);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        eraseOrders.push_back(keys);
        std::shuffle(eraseOrders.back().begin(), eraseOrders.back().end(), std::mt19937(seed));
    }
    for (size_t order = 0; order < eraseOrders.size(); ++order) {
        SCOPED_TRACE("erase order " + std::to_string(order));
        KeyIndex index;
        std::map<std::string, Pair*> model;
        for (const std::string& key : keys) ASSERT_NO_FATAL_FAILURE(insert(index, model, key));
        ASSERT_EQ(index.SlotCount(), slotCount);
        ASSERT_NO_FATAL_FAILURE(agree(index, model, "inserting"));
        for (const std::string& key : eraseOrders[order]) {
            ASSERT_TRUE(index.Erase(key)) << key;
            ASSERT_FALSE(index.Erase(key)) << key;
            model.erase(key);
            ASSERT_NO_FATAL_FAILURE(agree(index, model, "erasing " + key));
        }
    }

    // Erased and put back at random, so holes open at every place of every run.
    std::mt19937 random(7);
    KeyIndex index;
    std::map<std::string, Pair*> model;
    for (int step = 0; step < 3000; ++step) {
        const std::string& key = keys[random() % keys.size()];
        if (model.count(key)) {
            ASSERT_TRUE(index.Erase(key)) << key;
            model.erase(key);
        } else {
            ASSERT_NO_FATAL_FAILURE(insert(index, model, key));
        }
        if (step % 10 == 0) {
            ASSERT_NO_FATAL_FAILURE(
                agree(index, model, "step " + std::to_string(step) + " on " + key));
        }
    }
    ASSERT_NO_FATAL_FAILURE(agree(index, model, "the last step"));
}
