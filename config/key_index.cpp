#include "config/key_index.h"

#include "config/pair_list.h"

namespace {
constexpr char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr size_t kNone = static_cast<size_t>(-1);
}  // namespace

uint64_t KeyIndex::Hash(std::string_view key) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the case-folded key
    for (const char c : key) hash = (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 1099511628211ull;
    return hash;
}

namespace {
// FNV's low bits are weak on similar keys; fold the high bits in before masking.
size_t Home(uint64_t hash, size_t mask) { return static_cast<size_t>(hash ^ (hash >> 32)) & mask; }
}  // namespace

size_t KeyIndex::FindSlot(std::string_view key, uint64_t hash) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(hash, mask);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.pair) return kNone;
        if (slot.hash == hash && KeysEqual(slot.pair->key(), key)) return i;
    }
}

Pair* KeyIndex::Find(std::string_view key) const {
    const size_t i = FindSlot(key, Hash(key));
    return i == kNone ? nullptr : slots_[i].pair;
}

void KeyIndex::Place(Slot slot) {
    const size_t mask = slots_.size() - 1;
    size_t i = Home(slot.hash, mask);
    while (slots_[i].pair) i = (i + 1) & mask;
    slots_[i] = slot;
}

void KeyIndex::Grow(size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    for (const Slot& slot : old)
        if (slot.pair) Place(slot);
}

void KeyIndex::Reserve(size_t count) {
    size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (capacity < 2 * count) capacity *= 2;
    if (capacity != slots_.size()) Grow(capacity);
}

void KeyIndex::Insert(Pair* pair) {
    Reserve(size_ + 1);
    Place({Hash(pair->key()), pair});
    ++size_;
}

bool KeyIndex::Erase(std::string_view key) {
    size_t hole = FindSlot(key, Hash(key));
    if (hole == kNone) return false;
    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    const size_t mask = slots_.size() - 1;
    for (size_t i = (hole + 1) & mask; slots_[i].pair; i = (i + 1) & mask) {
        const size_t home = Home(slots_[i].hash, mask);
        const bool movable = hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
        if (movable) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole] = Slot{};
    --size_;
    return true;
}

void KeyIndex::Clear() {
    slots_.clear();
    size_ = 0;
}
