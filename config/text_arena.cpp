#include "config/text_arena.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
// Large enough that allocating blocks costs nothing next to filling them, small enough that a
// document with a few pairs holds little.
constexpr size_t kBlockSize = 256 * 1024;
// A text above this gets a block of its own, so it wastes no room at the end of a shared one.
constexpr size_t kLargeText = kBlockSize / 8;

struct StartsAfter {
    template <typename BlockPointer>
    bool operator()(const char* text, const BlockPointer& block) const {
        return std::less<const char*>()(text, block->start);
    }
};

bool Within(std::string_view text, const char* start, size_t size) {
    const std::less_equal<const char*> notAfter;
    return notAfter(start, text.data()) && notAfter(text.data() + text.size(), start + size);
}
}  // namespace

void TextArena::Insert(std::unique_ptr<Block> block) {
    auto at = std::upper_bound(blocks_.begin(), blocks_.end(), block->start, StartsAfter());
    blocks_.insert(at, std::move(block));
}

TextArena::Block& TextArena::NewBlock(size_t size) {
    auto block = std::make_unique<Block>();
    block->data = std::make_unique_for_overwrite<char[]>(size);
    block->start = block->data.get();
    block->size = size;
    Block& made = *block;
    Insert(std::move(block));
    return made;
}

std::string_view TextArena::Adopt(std::string text) {
    auto block = std::make_unique<Block>();
    block->adopted = std::move(text);
    block->start = block->adopted.data();
    block->size = block->used = block->adopted.size();
    adopted_ = block.get();
    Insert(std::move(block));
    return {adopted_->start, adopted_->size};
}

std::vector<std::unique_ptr<TextArena::Block>>::iterator TextArena::BlockHolding(const char* text) {
    // A stored text lies in the last block that starts at or before it.
    return std::upper_bound(blocks_.begin(), blocks_.end(), text, StartsAfter()) - 1;
}

void TextArena::EndAdoption() {
    if (adopted_ && adopted_->live == 0) blocks_.erase(BlockHolding(adopted_->start));
    adopted_ = nullptr;
}

std::string_view TextArena::Store(std::string_view text) {
    if (text.empty()) return {};
    if (adopted_ && Within(text, adopted_->start, adopted_->size)) {
        adopted_->live += text.size();
        return text;
    }
    Block* block = current_;
    if (text.size() > kLargeText) {
        block = &NewBlock(text.size());
    } else if (!block || block->size - block->used < text.size()) {
        block = current_ = &NewBlock(kBlockSize);
    }
    char* stored = block->start + block->used;
    std::memcpy(stored, text.data(), text.size());
    block->used += text.size();
    block->live += text.size();
    return {stored, text.size()};
}

void TextArena::Release(std::string_view stored) {
    if (stored.empty()) return;
    auto holding = BlockHolding(stored.data());
    Block& block = **holding;
    block.live -= stored.size();
    if (block.live > 0 || &block == adopted_) return;  // EndAdoption decides on the adopted one
    if (&block == current_) {
        block.used = 0;  // an empty block takes the next texts from its start again
        return;
    }
    blocks_.erase(holding);
}

void TextArena::Clear() {
    blocks_.clear();
    current_ = adopted_ = nullptr;
}
