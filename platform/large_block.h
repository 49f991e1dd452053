#pragma once
// Memory for the large blocks and tables a big document is stored in, which are filled right
// after they are made. The system is asked to back large ones with huge pages where it can:
// filling tens of megabytes of fresh memory otherwise costs more than the work done in them.
// Where huge pages are not to be had, this is ordinary memory.
#include <cstddef>
#include <memory>

namespace platform {

struct LargeBlockDeleter {
    bool hugePageAligned = false;
    void operator()(std::byte* block) const;
};
using LargeBlock = std::unique_ptr<std::byte[], LargeBlockDeleter>;

// bytes of uninitialised memory, aligned for any type; throws std::bad_alloc when there is none.
LargeBlock AllocateLargeBlock(size_t bytes);

// Asks for the whole huge pages within memory not yet touched to be backed by huge pages.
void AdviseHugePages(void* memory, size_t bytes);

}  // namespace platform
