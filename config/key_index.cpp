#include "config/key_index.h"

#include <bit>
#include <cstring>
#include <utility>

#include "config/pair_list.h"

namespace {
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Load(const char* p, size_t n) {  // up to eight bytes, the rest zero
    uint64_t word = 0;
    std::memcpy(&word, p, n);
    return word;
}

// Each byte of word with A to Z turned into a to z, eight at a time; other bytes, those above
// 127 included, stay as they are.
uint64_t FoldAsciiCase(uint64_t word) {
    const uint64_t low7 = word & (0x7F * kOnes);
    const uint64_t fromA = low7 + (0x80 - 'A') * kOnes;        // high bit set where low7 >= 'A'
    const uint64_t beyondZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit set where low7 > 'Z'
    const uint64_t upper = fromA & ~beyondZ & ~word & (0x80 * kOnes);
    return word | (upper >> 2);  // 0x80 >> 2 is the case bit 0x20
}
}  // namespace

bool KeysEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8)
        if (FoldAsciiCase(Load(a.data() + i, 8)) != FoldAsciiCase(Load(b.data() + i, 8)))
            return false;
    const size_t rest = a.size() - i;
    return rest == 0 ||
           FoldAsciiCase(Load(a.data() + i, rest)) == FoldAsciiCase(Load(b.data() + i, rest));
}

uint64_t KeyIndex::Hash(std::string_view key) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    uint64_t hash = key.size() * kMultiplier;
    size_t i = 0;
    for (; i + 8 <= key.size(); i += 8)
        hash = std::rotl((hash ^ FoldAsciiCase(Load(key.data() + i, 8))) * kMultiplier, 29);
    if (i < key.size())
        hash = std::rotl((hash ^ FoldAsciiCase(Load(key.data() + i, key.size() - i))) * kMultiplier,
                         29);
    // Spread every input bit over the low bits the slot is taken from.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

size_t KeyIndex::FindSlot(std::string_view key, uint64_t hash) const {
    if (slotCount_ == 0) return kNone;
    const size_t mask = slotCount_ - 1;
    for (size_t i = HomeSlot(hash, slotCount_);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.pair) return kNone;
        if (slot.hash == hash && KeysEqual(slot.pair->key(), key)) return i;
    }
}

Pair* KeyIndex::Find(std::string_view key, uint64_t hash) const {
    const size_t i = FindSlot(key, hash);
    return i == kNone ? nullptr : slots_[i].pair;
}

void KeyIndex::Place(Slot slot) {
    const size_t mask = slotCount_ - 1;
    size_t i = HomeSlot(slot.hash, slotCount_);
    while (slots_[i].pair) i = (i + 1) & mask;
    slots_[i] = slot;
}

void KeyIndex::Grow(size_t slotCount) {
    std::unique_ptr<Slot[]> old = std::exchange(slots_, std::make_unique<Slot[]>(slotCount));
    const size_t oldCount = std::exchange(slotCount_, slotCount);
    for (size_t i = 0; i < oldCount; ++i)
        if (old[i].pair) Place(old[i]);
}

void KeyIndex::Reserve(size_t count) {
    size_t slotCount = slotCount_ == 0 ? 16 : slotCount_;
    while (count * 3 > slotCount * 2) slotCount *= 2;
    if (slotCount != slotCount_) Grow(slotCount);
}

void KeyIndex::Insert(Pair* pair, uint64_t hash) {
    Reserve(size_ + 1);
    Place({hash, pair});
    ++size_;
}

bool KeyIndex::Erase(std::string_view key) {
    size_t hole = FindSlot(key, Hash(key));
    if (hole == kNone) return false;
    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    const size_t mask = slotCount_ - 1;
    for (size_t i = (hole + 1) & mask; slots_[i].pair; i = (i + 1) & mask) {
        const size_t home = HomeSlot(slots_[i].hash, slotCount_);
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
    slots_.reset();
    slotCount_ = size_ = 0;
}
