#pragma once
// An open-addressing hash index from keys (compared ignoring ASCII case) to pairs. Each slot
// keeps the key's hash beside the pair, so a lookup touches the pair's key only on a likely hit,
// and the hash reads a key eight bytes at a time: loading hundreds of thousands of pairs stays
// close to the speed of reading the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/large_block.h"

class Pair;

// True when a and b are equal ignoring the case of the ASCII letters A to Z: the answer of
// platform::EqualsIgnoringAsciiCase, eight bytes at a time, folded as Hash folds.
bool KeysEqual(std::string_view a, std::string_view b);

class KeyIndex {
public:
    // Equal for keys that are equal ignoring ASCII case.
    static uint64_t Hash(std::string_view key);

    Pair* Find(std::string_view key) const { return Find(key, Hash(key)).pair; }
    // The pair with this key, or none and the slot where a pair with this key would go.
    struct Found {
        Pair* pair;
        size_t freeSlot;
    };
    Found Find(std::string_view key, uint64_t hash) const;
    // The pair's key must not be in the index yet; hash is Hash of that key, and freeSlot what
    // Find answered for it once there was room (Reserve) for one more, with nothing changed since.
    void Insert(Pair* pair, uint64_t hash, size_t freeSlot);
    bool Erase(std::string_view key);
    // Asks for the slot a key with this hash starts at to be brought into the cache.
    void Prefetch(uint64_t hash) const {
        if (slotCount_ > 0) __builtin_prefetch(&slots_[HomeSlot(hash, slotCount_)]);
    }
    void Clear();
    // Empties every slot but keeps them, so that as many keys go in again without allocating.
    void EmptySlots();
    // Makes room for count pairs in all, so that many inserts do not grow the index; true when
    // the index grew, which moves every slot.
    bool Reserve(size_t count);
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
    // The slot holding key, or the free slot that ends its probe run; npos when there are none.
    size_t ProbeFor(std::string_view key, uint64_t hash) const;
    void Grow(size_t slotCount);
    void Place(Slot slot);

    // A power of two in number, at most two thirds in use, in memory that may have huge pages.
    // Reached through a plain pointer, which GCC prefetches through (it drops a prefetch of a
    // std::vector's element).
    platform::LargeBlock slotMemory_;
    Slot* slots_ = nullptr;
    size_t slotCount_ = 0;
    size_t size_ = 0;
};
