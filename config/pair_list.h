#pragma once
// The document's storage: key/value pairs of 8-bit text, one per line of the file.
//
// Pairs are kept in the order they were inserted (the file's order); firstPair() and
// Pair::next() walk them newest first, oldestPair() and Pair::newer() oldest first. Keys are
// unique ignoring the case of ASCII letters. A hash index keeps every lookup O(1), so a file of
// half a million pairs loads in linear time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/key_index.h"

class Pair {
public:
    const std::string& key() const { return key_; }
    const std::string& value() const { return value_; }

    // The value as a 32-bit integer: blanks, an optional sign, 1 to 12 digits (at most
    // 2147483647), blanks. The answer, success or not, is cached until the value changes.
    bool getValueInt(int32_t& out) const;
    // Copies the value and its terminating zero; false when size is too small for both.
    bool getValueString(char* buffer, size_t size) const;
    void setValue(std::string value);

    Pair* next() const { return older_; }   // list order: newest first
    Pair* newer() const { return newer_; }  // insertion order: oldest first

private:
    friend class PairList;
    Pair(std::string key, std::string value) : key_(std::move(key)), value_(std::move(value)) {}

    enum class IntState : uint8_t { NotParsed, Parsed, NotAnInteger };

    std::string key_;
    std::string value_;
    mutable IntState intState_ = IntState::NotParsed;
    mutable int32_t intValue_ = 0;
    Pair* older_ = nullptr;
    Pair* newer_ = nullptr;
};

class PairList {
public:
    PairList() = default;
    PairList(const PairList&) = delete;
    PairList& operator=(const PairList&) = delete;
    ~PairList() { clearPairs(); }

    // Replaces the value of an existing pair with this key (the pair keeps its place), or
    // inserts a new pair as the newest. Takes both texts.
    void addPair(std::string key, std::string value);
    Pair* findPair(std::string_view key) const;
    bool removePair(std::string_view key);
    void clearPairs();

    // Prepares the index for about count pairs, so loading a large file does not rehash.
    void reserve(size_t count) { index_.Reserve(count); }

    Pair* firstPair() const { return newest_; }
    Pair* oldestPair() const { return oldest_; }
    size_t size() const { return index_.Size(); }

    // Calls f(pair) for every pair in insertion order (oldest first).
    template <typename F>
    void forEachInInsertionOrder(F&& f) const {
        for (const Pair* p = oldest_; p; p = p->newer()) f(*p);
    }

private:
    void unlink(Pair* pair);

    Pair* newest_ = nullptr;
    Pair* oldest_ = nullptr;
    KeyIndex index_;
};

// True when a and b are equal ignoring the case of the ASCII letters A to Z.
bool KeysEqual(std::string_view a, std::string_view b);
