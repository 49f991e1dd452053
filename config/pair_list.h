#pragma once
// The document's storage: key/value pairs of 8-bit text, one per line of the file.
//
// Pairs are kept in the order they were inserted (the file's order); firstPair() and
// Pair::next() walk them newest first, oldestPair() and Pair::newer() oldest first. Keys are
// unique ignoring the case of ASCII letters. A hash index keeps every lookup O(1), and pairs and
// their texts are carved out of large blocks rather than allocated one by one, so a file of
// hundreds of thousands of pairs loads in little more time than it takes to read it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/key_index.h"
#include "config/text_arena.h"
#include "platform/large_block.h"

class PairList;

class Pair {
public:
    // Views of the pair's texts. A key's view stays valid while the pair is in the list, a
    // value's until the value is replaced.
    std::string_view key() const { return {key_, keyLength_}; }
    std::string_view value() const { return {value_, valueLength_}; }

    // The value as a 32-bit integer: blanks, an optional sign, 1 to 12 digits (at most
    // 2147483647), blanks. The answer, success or not, is cached until the value changes.
    bool getValueInt(int32_t& out) const;
    // Copies the value and its terminating zero; false when size is too small for both.
    bool getValueString(char* buffer, size_t size) const;
    // Replaces the value (the pair keeps its place) and forgets the cached integer.
    void setValue(std::string_view value);

    Pair* next() const { return older_; }   // list order: newest first
    Pair* newer() const { return newer_; }  // insertion order: oldest first

private:
    friend class PairList;
    Pair() = default;

    enum class IntState : uint8_t { NotParsed, Parsed, NotAnInteger };

    PairList* owner_ = nullptr;  // whose text storage holds the texts
    const char* key_ = nullptr;
    const char* value_ = nullptr;
    Pair* older_ = nullptr;
    Pair* newer_ = nullptr;
    uint32_t keyLength_ = 0;
    uint32_t valueLength_ = 0;
    mutable int32_t intValue_ = 0;
    mutable IntState intState_ = IntState::NotParsed;
};

class PairList {
public:
    PairList() = default;
    PairList(const PairList&) = delete;
    PairList& operator=(const PairList&) = delete;
    ~PairList() = default;

    // Replaces the value of an existing pair with this key (the pair keeps its place), or
    // inserts a new pair as the newest. The list keeps copies of both texts.
    void addPair(std::string_view key, std::string_view value);
    Pair* findPair(std::string_view key) const;
    // Inserts a pair just before before in insertion order (as the newest when before is null),
    // so that a removed pair can come back to its place. False, and nothing changed, when a pair
    // with this key is there already (ignoring case) or there is no memory.
    bool insertPairBefore(Pair* before, std::string_view key, std::string_view value);
    // Gives pair, which must be in the list, a new key; it keeps its place and its value. False,
    // and nothing changed, when another pair has that key (ignoring case) or there is no memory.
    bool renamePair(Pair* pair, std::string_view key);
    // Gives many pairs (each at most once) new keys at once, all or nothing: false, and nothing
    // changed, when the keys would not all differ afterwards (ignoring case) or there is no
    // memory. Pairs keep their places and values. When they are a large share of the list, the
    // index is built again in one pass instead of key by key.
    struct Rename {
        Pair* pair;
        std::string_view key;
    };
    bool renamePairs(const std::vector<Rename>& renames);
    bool removePair(std::string_view key);
    void clearPairs();

    // Prepares for about count pairs in all, so loading a large file does not rehash.
    void reserve(size_t count) { index_.Reserve(count); }

    Pair* firstPair() const { return newest_; }
    Pair* oldestPair() const { return oldest_; }
    size_t size() const { return index_.Size(); }
    // Counts the keys added or renamed so far: while it stands still, no key was added or
    // renamed, so what a caller learnt of the keys (beyond removals) still holds.
    uint64_t keyChanges() const { return keyChanges_; }

    // Calls f(pair) for every pair in insertion order (oldest first).
    template <typename F>
    void forEachInInsertionOrder(F&& f) const {
        for (const Pair* p = oldest_; p; p = p->newer()) f(*p);
    }

private:
    friend class Pair;
    friend class PairLoader;
    void addPair(std::string_view key, std::string_view value, uint64_t keyHash);
    // Makes a pair with copies of both texts as the newest, not yet indexed; none when there is
    // no memory for it (the trace says so).
    Pair* appendPair(std::string_view key, std::string_view value);
    // Indexes count pairs appended unindexed, from first on in insertion order, with room for
    // them reserved: a key already there gives the later value to the earlier pair, and the
    // later pair goes, as addPair would have done.
    void indexAppended(Pair* first, size_t count);
    // Indexes the count pairs of the list again into emptied slots; false at the first key met
    // twice.
    bool indexAll(size_t count);
    // Indexes renamed pairs whose old keys are out of the index; how many went in before one
    // whose key was there.
    size_t indexRenamed(const std::vector<Rename>& renames);
    void setKey(Pair* pair, std::string_view stored) {
        ++keyChanges_;
        pair->key_ = stored.data();
        pair->keyLength_ = static_cast<uint32_t>(stored.size());
    }
    // Removes count pairs appended unindexed, from first on.
    void dropAppended(Pair* first, size_t count);
    Pair* NewPair();
    void FreePair(Pair* pair);
    void unlink(Pair* pair);

    Pair* newest_ = nullptr;
    Pair* oldest_ = nullptr;
    KeyIndex index_;
    TextArena texts_;
    std::vector<platform::LargeBlock> pairBlocks_;  // room for pairs, made as needed
    size_t usedInLastBlock_ = 0;
    Pair* freePairs_ = nullptr;  // removed pairs kept for reuse, linked through older_
    uint64_t keyChanges_ = 0;
};

// Adds the pairs of a file to a list as they are read: each is made at once, and all are
// indexed together when the loader finishes, in a tight loop that fetches index slots ahead,
// instead of each lookup waiting for memory in turn between the lines being read. The result is
// that of addPair in the same order. Until then the list is the loader's alone (its lookups do
// not see the pairs added yet), and the texts given must stay valid.
class PairLoader {
public:
    explicit PairLoader(PairList& pairs) : pairs_(pairs) {}
    // Also takes over the file's text: pairs whose key or value lie in it keep them there instead
    // of copying them, so the file's text is the storage of what is read from it.
    PairLoader(PairList& pairs, std::string text);
    PairLoader(const PairLoader&) = delete;
    PairLoader& operator=(const PairLoader&) = delete;
    // Finishes, and lets the file's text go when no pair kept anything of it.
    ~PairLoader();

    // The text taken over, zero-terminated; it lasts as long as the loader.
    const char* text() const { return text_; }

    void add(std::string_view key, std::string_view value);
    // Indexes the pairs added; the list is whole again.
    void finish();

private:
    PairList& pairs_;
    const char* text_ = nullptr;
    Pair* firstAdded_ = nullptr;  // the pairs added and not yet indexed, oldest first
    size_t added_ = 0;
};
