// Large pages on Windows need a privilege administrators rarely hold; ordinary memory serves.
#include <new>

#include "platform/large_block.h"

namespace platform {

void LargeBlockDeleter::operator()(std::byte* block) const { ::operator delete[](block); }

void AdviseHugePages(void*, size_t) {}

LargeBlock AllocateLargeBlock(size_t bytes) {
    return LargeBlock(static_cast<std::byte*>(::operator new[](bytes)));
}

}  // namespace platform
