#include "config/key_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "config/pair_list.h"

namespace {
constexpr size_t kNone = static_cast<size_t>(-1);
constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Load8(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The bytes of a text that its whole words do not cover, as one word: the last eight bytes (some
// of them seen before) when there are eight, else each byte in its place. Every byte of the text
// is in a whole word or in this one, so comparing them compares the texts.
uint64_t LastWord(std::string_view text) {
    const size_t n = text.size();
    if (n >= 8) return Load8(text.data() + n - 8);
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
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
    for (size_t i = 0; i + 8 <= a.size(); i += 8)
        if (FoldAsciiCase(Load8(a.data() + i)) != FoldAsciiCase(Load8(b.data() + i))) return false;
    return a.size() % 8 == 0 || FoldAsciiCase(LastWord(a)) == FoldAsciiCase(LastWord(b));
}

uint64_t KeyIndex::Hash(std::string_view key) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    auto mix = [](uint64_t hash, uint64_t word) {
        return std::rotl((hash ^ FoldAsciiCase(word)) * kMultiplier, 29);
    };
    uint64_t hash = key.size() * kMultiplier;
    for (size_t i = 0; i + 8 <= key.size(); i += 8) hash = mix(hash, Load8(key.data() + i));
    if (key.size() % 8 != 0) hash = mix(hash, LastWord(key));
    // Spread every input bit over the low bits the slot is taken from.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    return hash;
}

size_t KeyIndex::ProbeFor(std::string_view key, uint64_t hash) const {
    if (slotCount_ == 0) return kNone;
    const size_t mask = slotCount_ - 1;
    for (size_t i = HomeSlot(hash, slotCount_);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.pair || (slot.hash == hash && KeysEqual(slot.pair->key(), key))) return i;
    }
}

KeyIndex::Found KeyIndex::Find(std::string_view key, uint64_t hash) const {
    const size_t i = ProbeFor(key, hash);
    if (i == kNone) return {nullptr, kNone};
    return {slots_[i].pair, i};
}

void KeyIndex::Place(Slot slot) {
    const size_t mask = slotCount_ - 1;
    size_t i = HomeSlot(slot.hash, slotCount_);
    while (slots_[i].pair) i = (i + 1) & mask;
    slots_[i] = slot;
}

void KeyIndex::Grow(size_t slotCount) {
    platform::LargeBlock memory = platform::AllocateLargeBlock(slotCount * sizeof(Slot));
    Slot* const slots = reinterpret_cast<Slot*>(memory.get());
    std::uninitialized_default_construct_n(slots, slotCount);  // every slot empty
    Slot* const old = std::exchange(slots_, slots);
    const platform::LargeBlock oldMemory = std::exchange(slotMemory_, std::move(memory));
    const size_t oldCount = std::exchange(slotCount_, slotCount);
    for (size_t i = 0; i < oldCount; ++i)
        if (old[i].pair) Place(old[i]);
}

bool KeyIndex::Reserve(size_t count) {
    size_t slotCount = slotCount_ == 0 ? 16 : slotCount_;
    while (count * 3 > slotCount * 2) slotCount *= 2;
    if (slotCount == slotCount_) return false;
    Grow(slotCount);
    return true;
}

void KeyIndex::Insert(Pair* pair, uint64_t hash, size_t freeSlot) {
    slots_[freeSlot] = {hash, pair};
    ++size_;
}

bool KeyIndex::Erase(std::string_view key) {
    size_t hole = ProbeFor(key, Hash(key));
    if (hole == kNone || !slots_[hole].pair) return false;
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

void KeyIndex::EmptySlots() {
    std::fill_n(slots_, slotCount_, Slot{});
    size_ = 0;
}

void KeyIndex::Clear() {
    slotMemory_.reset();
    slots_ = nullptr;
    slotCount_ = size_ = 0;
}
