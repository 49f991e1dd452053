/*
 * Blocks of at least one huge page (2 MiB) come from aligned new and are advised for huge pages;
 * smaller ones come from plain new. The deleter's flag picks the delete that matches the new.
 */
#include "platform/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform {
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void LargeBlockDeleter::operator()(std::byte* block) const {
    if (hugePageAligned)
        ::operator delete[](block, std::align_val_t{kHugePage});
    else
        ::operator delete[](block);
}

void AdviseHugePages(void* memory, size_t bytes) {
    const auto start = reinterpret_cast<uintptr_t>(memory);
    // Rounds the start up and the end down to huge-page boundaries, so only whole pages are
    // advised: a 5 MiB block starting on a boundary advises its first 4 MiB.
    const uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t end = (start + bytes) / kHugePage * kHugePage;
    // Advice only: the system may ignore it.
    if (first < end) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

LargeBlock AllocateLargeBlock(size_t bytes) {
    if (bytes < kHugePage) return LargeBlock(static_cast<std::byte*>(::operator new[](bytes)));
    auto* block = static_cast<std::byte*>(::operator new[](bytes, std::align_val_t{kHugePage}));
    AdviseHugePages(block, bytes);
    return LargeBlock(block, LargeBlockDeleter{true});
}

}  // namespace platform
