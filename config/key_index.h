#pragma once
// An open-addressing hash index from keys (compared ignoring ASCII case) to pairs. Each slot
// keeps the key's hash beside the pair, so a lookup touches the pair's key only on a likely hit,
// and the hash reads a key eight bytes at a time: loading hundreds of thousands of pairs stays
// close to the speed of reading the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class Pair;

// True when a and b are equal ignoring the case of the ASCII letters A to Z.
bool KeysEqual(std::string_view a, std::string_view b);

class KeyIndex {
public:
    // Equal for keys that are equal ignoring ASCII case.
    static uint64_t Hash(std::string_view key);

    Pair* Find(std::string_view key) const { return Find(key, Hash(key)); }
    Pair* Find(std::string_view key, uint64_t hash) const;
    // The pair's key must not be in the index yet; hash is Hash of that key.
    void Insert(Pair* pair, uint64_t hash);
    bool Erase(std::string_view key);
    // Asks for the slot a key with this hash starts at to be brought into the cache.
    void Prefetch(uint64_t hash) const {
        if (slotCount_ > 0) __builtin_prefetch(&slots_[HomeSlot(hash, slotCount_)]);
    }
    void Clear();
    // Makes room for count pairs in all, so that many inserts do not grow the index.
    void Reserve(size_t count);
    size_t Size() const { return size_; }

    // The number of slots, and the slot a key's probe starts at: what a test needs to make
    // probe runs that wrap around the end of the slots.
    size_t SlotCount() const { return slotCount_; }
    static size_t HomeSlot(uint64_t hash, size_t slotCount) { return hash & (slotCount - 1); }

private:
    struct Slot {
        uint64_t hash = 0;
        Pair* pair = nullptr;  // none: an empty slot
    };
    size_t FindSlot(std::string_view key, uint64_t hash) const;  // the slot holding key, or npos
    void Grow(size_t slotCount);
    void Place(Slot slot);

    // A power of two in number, at most two thirds in use. Not a vector: GCC drops a prefetch of
    // a vector's element.
    std::unique_ptr<Slot[]> slots_;
    size_t slotCount_ = 0;
    size_t size_ = 0;
};
