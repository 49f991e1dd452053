/*
 * Tests the list of key/value pairs whose keys match without regard to ASCII case. Replacing a
 * value keeps the pair's first spelling and its place in insertion order, and the firstPair/next
 * chain runs newest first. Other tests cover reading values as integers and C strings, key and
 * value views that must stay valid while the list grows and shrinks, and renaming one or many
 * pairs. A map-based ListModel replays adds and removals in nine pairings of three orders and must
 * agree with every view of the list. The PairLoader tests feed in what NextPair yields from an
 * adopted text, and the result must equal what addPair builds; ReadPairs must give the same list.
 */
#include "config/pair_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "config/config_text.h"
#include "platform/ascii_case.h"

namespace {
// Renders each pair as key=value in the order forEachInInsertionOrder visits them, so a whole list
// can be checked with one vector comparison.
std::vector<std::string> KeysInInsertionOrder(const PairList& pairs) {
    std::vector<std::string> keys;
    pairs.forEachInInsertionOrder([&](const Pair& p) {
        keys.push_back(std::string(p.key()) + "=" + std::string(p.value()));
    });
    return keys;
}
}  // namespace

// APPLICATIONS matches applications, so the third add only replaces the value. The stored key
// keeps its first spelling and its first place in insertion order, and it is not moved to the head
// of the newest-first chain either.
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

// Folding changes only ASCII letters: K and k match, but the bytes after them must match exactly,
// so the differently cased accented letter makes a separate key.
TEST(PairList, OnlyAsciiLettersFoldCase) {
    PairList pairs;
    pairs.addPair("K\xC3\xA9", "1");  // é
    EXPECT_EQ(pairs.findPair("k\xC3\xA9")->value(), "1");
    EXPECT_EQ(pairs.findPair("K\xC3\x89"), nullptr);  // É is another key
}

// Removal matches keys in any case and reports whether a pair was there, so removing the same key
// a second time gives false.
TEST(PairList, RemoveAndClear) {
    PairList pairs;
    for (const char* key : {"a", "b", "c"}) pairs.addPair(key, key);
    EXPECT_TRUE(pairs.removePair("B"));
    EXPECT_FALSE(pairs.removePair("b"));
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"a=a", "c=c"}));
    // A key added again after removal is a new pair, so it goes after the pairs that stayed.
    pairs.addPair("b", "again");  // a new pair goes to the end
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"a=a", "c=c", "b=again"}));
    EXPECT_TRUE(pairs.removePair("a"));
    EXPECT_TRUE(pairs.removePair("b"));
    // With one pair left, the newest and the oldest pair are the same pair.
    EXPECT_EQ(pairs.firstPair(), pairs.oldestPair());
    pairs.clearPairs();
    EXPECT_EQ(pairs.firstPair(), nullptr);
    EXPECT_EQ(pairs.size(), 0u);
}

// The table shows that spaces or tabs may surround one sign and the digits, and that the text is
// limited by length as well as by value. Twelve characters of zeros and digits parse, but thirteen
// fail even when the value is 1.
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
        // Starting at 99 means a success must write out; out is compared only when the parse
        // succeeds.
        int32_t out = 99;
        EXPECT_EQ(pairs.findPair("k")->getValueInt(out), c.ok) << '"' << c.value << '"';
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}

// The failed parse of x must not stick. Replacing the value through the key K must reset what the
// pair remembers, so the next getValueInt parses 41.
TEST(PairList, IntegerCacheIsResetWhenTheValueChanges) {
    PairList pairs;
    pairs.addPair("k", "x");
    int32_t out = 0;
    EXPECT_FALSE(pairs.findPair("k")->getValueInt(out));
    pairs.addPair("K", "41");
    EXPECT_TRUE(pairs.findPair("k")->getValueInt(out));
    EXPECT_EQ(out, 41);
}

// The size counts the terminating zero, so three bytes are too few for abc and four is the least
// that succeeds.
TEST(PairList, GetValueStringNeedsRoomForTheZero) {
    PairList pairs;
    pairs.addPair("k", "abc");
    char buffer[4];
    EXPECT_FALSE(pairs.findPair("k")->getValueString(buffer, 3));
    EXPECT_TRUE(pairs.findPair("k")->getValueString(buffer, 4));
    EXPECT_STREQ(buffer, "abc");
}

namespace {
// Lowers each byte with platform::AsciiLower, giving the model a key form that differs only in
// ASCII letters.
std::string Folded(std::string key) {
    for (char& c : key) c = platform::AsciiLower(c);
    return key;
}

// What the pair list must do, the slow and obvious way: a map from the case-folded key to the
// pair, and the insertion order beside it.
class ListModel {
public:
    // try_emplace stores the spelling and value only for a new folded key, which then also joins
    // the end of order_. A key already present keeps its first spelling and place and only takes
    // the new value, as the list must.
    void Add(const std::string& key, const std::string& value) {
        auto [at, added] = pairs_.try_emplace(Folded(key), key, value);
        if (added)
            order_.push_back(Folded(key));
        else
            at->second.second = value;
    }
    // Returns false and leaves order_ alone when the folded key is absent; otherwise it drops that
    // key from both containers.
    bool Remove(const std::string& key) {
        if (pairs_.erase(Folded(key)) == 0) return false;
        order_.erase(std::find(order_.begin(), order_.end(), Folded(key)));
        return true;
    }
    const std::string* Find(const std::string& key) const {
        auto at = pairs_.find(Folded(key));
        return at == pairs_.end() ? nullptr : &at->second.second;
    }
    // at() finds each key because Add and Remove keep order_ and pairs_ holding the same folded
    // keys.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const std::string& folded : order_) {
            const auto& [key, value] = pairs_.at(folded);
            lines.push_back(key + "=" + value);
        }
        return lines;
    }

private:
    // Folded key mapped to the first spelling added and the current value.
    std::map<std::string, std::pair<std::string, std::string>> pairs_;
    // Folded keys, oldest first; this is the expected insertion order.
    std::vector<std::string> order_;
};

// Walks the chain from the newest pair and inserts each line at the front. The result then reads
// oldest first and should equal insertion order whenever the chain is exactly its reverse.
std::vector<std::string> NewestFirst(const PairList& pairs) {
    std::vector<std::string> lines;
    for (const Pair* p = pairs.firstPair(); p; p = p->next())
        lines.insert(lines.begin(), std::string(p->key()) + "=" + std::string(p->value()));
    return lines;
}

// Checks the list against the model by insertion order, by the reversed chain and by size. Each
// lookup key must find a pair exactly when the model has one, with the same value. ASSERT_EQ
// returns only from this helper.
void ExpectSame(const PairList& pairs, const ListModel& model,
                const std::vector<std::string>& keys) {
    EXPECT_EQ(KeysInInsertionOrder(pairs), model.Lines());
    EXPECT_EQ(NewestFirst(pairs), model.Lines());
    EXPECT_EQ(pairs.size(), model.Lines().size());
    for (const std::string& key : keys) {
        const Pair* pair = pairs.findPair(key);
        const std::string* value = model.Find(key);
        ASSERT_EQ(pair != nullptr, value != nullptr) << key;
        if (pair) {
            EXPECT_EQ(pair->value(), *value) << key;
        }
    }
}

// Keys like the console's, and others of every length up to 40 with bytes of every kind.
std::vector<std::string> ManyKeys(size_t count) {
    // The fixed seed gives the same keys on every run.
    std::mt19937 random(7);
    std::vector<std::string> keys;
    for (size_t i = 0; keys.size() < count; ++i) {
        // Odd indexes give Application-style keys: i = 1 gives Application1_name and i = 3 gives
        // Application3_RuleType.
        if (i % 2) {
            keys.push_back("Application" + std::to_string(i) +
                           (i % 4 == 1 ? "_name" : "_RuleType"));
            continue;
        }
        // Even indexes give 1 to 40 random bytes, each from 1 to 255, so no key contains a zero
        // byte.
        std::string key(1 + random() % 40, ' ');
        for (char& c : key) c = static_cast<char>(1 + random() % 255);
        keys.push_back(key);
    }
    return keys;
}

// Raises only a to z and leaves other bytes alone, so a lookup by Upper(key) must find the same
// pair as key.
std::string Upper(std::string key) {
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}
}  // namespace

TEST(PairList, AgreesWithAMapThroughAddsAndRemovalsInSeveralOrders) {
    const std::vector<std::string> keys = ManyKeys(300);
    // Each key is looked up both as made and upper-cased.
    std::vector<std::string> lookups = keys;
    for (const std::string& key : keys) lookups.push_back(Upper(key));

    // The three orders are ascending, descending (iota filled through reverse iterators) and a
    // shuffle of ascending with its own fixed seed.
    std::vector<std::vector<size_t>> orders(3, std::vector<size_t>(keys.size()));
    std::iota(orders[0].begin(), orders[0].end(), 0);
    std::iota(orders[1].rbegin(), orders[1].rend(), 0);
    orders[2] = orders[0];
    std::shuffle(orders[2].begin(), orders[2].end(), std::mt19937(11));

    // All nine pairings of add order and removal order run, each on a fresh list and model.
    for (const auto& addOrder : orders) {
        for (const auto& removeOrder : orders) {
            PairList pairs;
            ListModel model;
            for (size_t i : addOrder) {
                pairs.addPair(keys[i], "v" + std::to_string(i));
                model.Add(keys[i], "v" + std::to_string(i));
            }
            ExpectSame(pairs, model, lookups);
            // Every second entry of removeOrder is removed. n runs 0, 2, 4, 6 and so on, and where
            // n % 4 is 2 the upper-cased key is used, so removal in another case is exercised.
            for (size_t n = 0; n < removeOrder.size(); n += 2) {  // half of them
                const std::string key = n % 4 ? Upper(keys[removeOrder[n]]) : keys[removeOrder[n]];
                EXPECT_EQ(pairs.removePair(key), model.Remove(key)) << key;
            }
            ExpectSame(pairs, model, lookups);
            // Every third entry comes back under its upper-cased key. Those also removed above (n
            // a multiple of 6) become new pairs at the end; the rest only replace a value and keep
            // their first spelling.
            for (size_t n = 0; n < removeOrder.size(); n += 3) {  // some again, some replaced
                const std::string key = Upper(keys[removeOrder[n]]);
                pairs.addPair(key, "again" + std::to_string(n));
                model.Add(key, "again" + std::to_string(n));
            }
            ExpectSame(pairs, model, lookups);
            // Removing every key in its original case must empty the list. Keys already gone give
            // false in both the list and the model.
            for (size_t i : removeOrder) {
                EXPECT_EQ(pairs.removePair(keys[i]), model.Remove(keys[i])) << keys[i];
            }
            ExpectSame(pairs, model, lookups);
            EXPECT_EQ(pairs.firstPair(), nullptr);
        }
    }
}

// Views of the first pair's key and value are taken before 20000 adds, a 1 MiB value and 10000
// removals. The views must still read the same text afterwards and still work as a lookup key.
TEST(PairList, TextsStayWhileTheListChangesAroundThem) {
    PairList pairs;
    pairs.addPair("first", "kept");
    const std::string_view key = pairs.findPair("first")->key();
    const std::string_view value = pairs.findPair("first")->value();
    const std::string large(1 << 20, 'x');  // beyond what shares a block with others
    // Values run from 0 to 499 bytes, e.g. key19999 gets 19999 % 500 = 499 bytes.
    for (int i = 0; i < 20000; ++i)
        pairs.addPair("key" + std::to_string(i), large.substr(0, i % 500));
    pairs.addPair("large", large);
    for (int i = 0; i < 20000; i += 2) pairs.removePair("key" + std::to_string(i));
    EXPECT_EQ(key, "first");
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(pairs.findPair(key)->value(), "kept");
    EXPECT_EQ(pairs.findPair("large")->value(), large);
    EXPECT_EQ(pairs.findPair("key19999")->value(), large.substr(0, 19999 % 500));

    // A value replaced by a part of itself.
    pairs.addPair("FIRST", pairs.findPair("first")->value().substr(1));
    EXPECT_EQ(pairs.findPair("first")->value(), "ept");
    pairs.addPair("first", "");
    EXPECT_EQ(pairs.findPair("first")->value(), "");
}

// Keys and values are held with their lengths, so an inner zero byte belongs to them. k\0a and
// k\0b are two keys, and the letter after the zero is still folded in the lookup.
TEST(PairList, ZeroBytesAreKeptAndEndTheNumber) {
    using namespace std::string_literals;
    PairList pairs;
    pairs.addPair("k\0a"s, "12\0x"s);
    pairs.addPair("k\0b"s, "other");
    EXPECT_EQ(pairs.size(), 2u);
    ASSERT_NE(pairs.findPair("K\0A"s), nullptr);
    EXPECT_EQ(pairs.findPair("k\0a"s)->value(), "12\0x"s);
    int32_t number = 0;
    EXPECT_TRUE(pairs.findPair("k\0a"s)->getValueInt(number));  // as the text up to its zero
    EXPECT_EQ(number, 12);
    // All four value bytes, including the inner zero, are copied and then a terminating zero,
    // which fills the five-byte buffer exactly.
    char buffer[5];
    EXPECT_TRUE(pairs.findPair("k\0a"s)->getValueString(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer, 5), "12\0x\0"s);
}

TEST(PairLoader, GivesWhatAddPairGivesInTheSameOrder) {
    // The same key again 1 to 7 pairs later, within and beyond what the loader holds back.
    std::vector<std::pair<std::string, std::string>> lines;
    for (int distance = 1; distance <= 7; ++distance) {
        const std::string key = "Key" + std::to_string(distance);
        lines.emplace_back(key, "first");
        for (int other = 1; other < distance; ++other)
            lines.emplace_back(key + "_" + std::to_string(other), "x");
        lines.emplace_back(Upper(key), "second");
    }
    std::string text;
    // Every pair ends with CR LF, in the form NextPair reads.
    for (const auto& [key, value] : lines) text += key + "=" + value + "\r\n";

    PairList expected;
    for (const auto& [key, value] : lines) expected.addPair(key, value);

    PairList adopted;
    {
        PairLoader loader(adopted, text);
        std::string_view key, value;
        for (const char* cursor = loader.text(); NextPair(cursor, key, value) != PAIR_END;)
            loader.add(key, value);
    }
    EXPECT_EQ(KeysInInsertionOrder(adopted), KeysInInsertionOrder(expected));

    PairList copied;
    ReadPairs(text.c_str(), copied);
    text.assign(text.size(), '?');  // the list holds copies
    EXPECT_EQ(KeysInInsertionOrder(copied), KeysInInsertionOrder(expected));
    // Looking up key7 finds the pair first spelt Key7, whose value the later KEY7 replaced.
    EXPECT_EQ(copied.findPair("key7")->value(), "second");
}

// Pairs from the adopted text can be replaced, removed and copied from after the loader is
// destroyed, like pairs added directly.
TEST(PairLoader, PairsOfAnAdoptedTextOutliveTheLoaderAndEditLikeOthers) {
    PairList pairs;
    {
        PairLoader loader(pairs, "a=1\r\nb=2\r\nc=3\r\n");
        std::string_view key, value;
        for (const char* cursor = loader.text(); NextPair(cursor, key, value) != PAIR_END;)
            loader.add(key, value);
    }
    pairs.addPair("B", "changed");
    pairs.removePair("a");
    // The value for d is a view into the value of c, and c is removed below; d must still read 3.
    pairs.addPair("d", pairs.findPair("c")->value());
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"b=changed", "c=3", "d=3"}));
    pairs.removePair("c");
    pairs.removePair("b");
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"d=3"}));
}

// Renaming a pair from an adopted text keeps its value and place, and getValueInt still gives 1
// under the new key, while the old key finds nothing.
TEST(PairList, RenamingKeepsThePlaceAndValueAndNeverTakesAnotherPairsKey) {
    PairList pairs;
    {  // keys that lie in an adopted text rename like copied ones
        PairLoader loader(pairs, "a=1\r\nb=2\r\n");
        std::string_view key, value;
        for (const char* cursor = loader.text(); NextPair(cursor, key, value) != PAIR_END;)
            loader.add(key, value);
    }
    pairs.addPair("c", "3");
    int32_t number = 0;
    ASSERT_TRUE(pairs.findPair("a")->getValueInt(number));

    EXPECT_TRUE(pairs.renamePair(pairs.findPair("a"), "renamed"));
    EXPECT_EQ(pairs.findPair("a"), nullptr);
    ASSERT_NE(pairs.findPair("RENAMED"), nullptr);
    EXPECT_TRUE(pairs.findPair("renamed")->getValueInt(number));
    EXPECT_EQ(number, 1);

    // The key of another pair, in any case, is not taken; the pair's own key in another case is.
    EXPECT_FALSE(pairs.renamePair(pairs.findPair("c"), "B"));
    EXPECT_TRUE(pairs.renamePair(pairs.findPair("c"), "C"));
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"renamed=1", "b=2", "C=3"}));
    EXPECT_EQ(pairs.size(), 3u);

    // The old keys are free for new pairs, and removing a renamed pair frees its new key.
    pairs.addPair("a", "new");
    EXPECT_TRUE(pairs.removePair("renamed"));
    // b takes the key that removing the renamed pair freed, and b keeps its place second in
    // insertion order.
    EXPECT_TRUE(pairs.renamePair(pairs.findPair("b"), "renamed"));
    EXPECT_EQ(KeysInInsertionOrder(pairs), (std::vector<std::string>{"renamed=2", "C=3", "a=new"}));
}

// keys[0] and keys[1] make the first two pairs trade keys, so clashes can only be judged against
// the keys after all renames. With 8 renames, k2 through k7 also get keys new2 to new7.
TEST(PairList, RenamingManyAtOnceIsAllOrNothing) {
    // A few pairs of many are moved key by key; a large share makes the index built afresh.
    // Either way the keys only have to differ afterwards: two pairs may swap theirs.
    for (const size_t renamed : {2u, 8u}) {
        SCOPED_TRACE(renamed);
        PairList pairs;
        for (int i = 0; i < 12; ++i) pairs.addPair("k" + std::to_string(i), std::to_string(i));
        const std::vector<std::string> before = KeysInInsertionOrder(pairs);
        std::vector<std::string> keys;
        for (size_t i = 0; i < renamed; ++i) keys.push_back("new" + std::to_string(i));
        keys[0] = "K1";  // the second pair's key, which it gives up
        keys[1] = "k0";  // the first pair's key, in another case
        std::vector<PairList::Rename> renames;
        for (size_t i = 0; i < renamed; ++i)
            renames.push_back({pairs.findPair("k" + std::to_string(i)), keys[i]});

        // A key that stays with a pair not renamed, and two new keys alike: nothing changes.
        for (const std::string_view clash : {std::string_view("k11"), std::string_view(keys[0])}) {
            std::vector<PairList::Rename> refused = renames;
            refused.back().key = clash;
            EXPECT_FALSE(pairs.renamePairs(refused)) << clash;
            EXPECT_EQ(KeysInInsertionOrder(pairs), before);
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(pairs.findPair("k" + std::to_string(i))->value(), std::to_string(i));
        }

        ASSERT_TRUE(pairs.renamePairs(renames));
        std::vector<std::string> after = before;
        // The renamed pairs keep their values and places, e.g. the first line becomes K1=0.
        for (size_t i = 0; i < renamed; ++i) after[i] = keys[i] + "=" + std::to_string(i);
        EXPECT_EQ(KeysInInsertionOrder(pairs), after);
        EXPECT_EQ(pairs.size(), 12u);
        // k1 now finds the first pair (value 0) and K0 the second (value 1), each matched in
        // another case.
        EXPECT_EQ(pairs.findPair("k1")->value(), "0");
        EXPECT_EQ(pairs.findPair("K0")->value(), "1");
        EXPECT_EQ(pairs.findPair("k11")->value(), "11");
        // k2 is gone only when 8 pairs were renamed, because then it became new2.
        EXPECT_EQ(pairs.findPair("k2") == nullptr, renamed > 2);
    }
}
