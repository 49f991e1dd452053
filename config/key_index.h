#pragma once
// An open-addressing hash index from keys (compared ignoring ASCII case) to pairs. Each slot
// keeps the key's hash beside the pair, so a lookup touches the pair's key only on a likely hit:
// loading half a million pairs stays close to the speed of reading the file.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Pair;

class KeyIndex {
public:
    static uint64_t Hash(std::string_view key);

    Pair* Find(std::string_view key) const;
    void Insert(Pair* pair);  // the pair's key must not be in the index yet
    bool Erase(std::string_view key);
    void Clear();
    void Reserve(size_t count);
    size_t Size() const { return size_; }

private:
    struct Slot {
        uint64_t hash = 0;
        Pair* pair = nullptr;  // none: an empty slot
    };
    size_t FindSlot(std::string_view key, uint64_t hash) const;  // the slot holding key, or npos
    void Grow(size_t capacity);
    void Place(Slot slot);

    std::vector<Slot> slots_;  // size is a power of two, at most half full
    size_t size_ = 0;
};
