#include "platform/HeapRoom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(__GLIBC__)

namespace {

#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif

// Blocks below the allocator's threshold for a mapping of their own (128 KB) come from the
// heap, which grows for them at its top.
constexpr std::size_t kBlock = 64 * 1024;

} // namespace

std::vector<void*> HeapRoom::Grow(std::size_t bytes)
{
    // The size asked for comes from a file's size: a large file gets no more than this, and
    // its parse faults in the rest a page at a time.
    bytes = std::min(bytes, MaxBytes);
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    char* const start = static_cast<char*>(sbrk(0));
    for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block)
            break;
        blocks.push_back(block);
    }
    char* const end = static_cast<char*>(sbrk(0));
    if (end > start) {
        const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
        // Every page present at once (Linux 5.14 and later; before, the advice is refused and
        // the pages come one fault at a time, as without the room). Not in large pages: on
        // advice the system compacts memory for them as it faults them in, which took longer
        // than the small pages it saves.
        madvise(reinterpret_cast<void*>(first), std::size_t(reinterpret_cast<std::uintptr_t>(end) - first),
                MADV_POPULATE_WRITE);
    }
    return blocks;
}

HeapRoom::HeapRoom(std::size_t bytes)
{
    if (bytes < 4 * kBlock)
        return;
    std::vector<void*> blocks = Grow(bytes);
    // The last block stays taken: it keeps the room from being trimmed off the heap's top by
    // the frees below.
    if (!blocks.empty()) {
        m_pFence = blocks.back();
        blocks.pop_back();
    }
    for (void* block : blocks)
        std::free(block);
}

HeapRoom::~HeapRoom()
{
    std::free(m_pFence);
}

#else

HeapRoom::HeapRoom(std::size_t) {}

HeapRoom::~HeapRoom() = default;

std::vector<void*> HeapRoom::Grow(std::size_t)
{
    return {};
}

#endif

} // namespace platform
