#include "records/RecordMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STYLORA_RECORD_MEMORY_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STYLORA_RECORD_MEMORY_FROM_HEAP 1
#endif
#endif
#if !defined(STYLORA_RECORD_MEMORY_FROM_HEAP) && !defined(__linux__)
#define STYLORA_RECORD_MEMORY_FROM_HEAP 1
#endif

#if !defined(STYLORA_RECORD_MEMORY_FROM_HEAP)
#include <sys/mman.h>
#include <unistd.h>
#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#define STYLORA_RECORD_MEMORY_VALGRIND 1
#endif
#endif

#if defined(STYLORA_RECORD_MEMORY_FROM_HEAP)

namespace RecordMemory {

void* Allocate(std::size_t size)
{
    if (void* block = std::calloc(1, size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void Free(void* block, std::size_t) noexcept
{
    std::free(block);
}

bool InRegions(const void*) noexcept
{
    return false;
}

std::size_t ReleaseFreeBlocks() noexcept
{
    return 0;
}

} // namespace RecordMemory

#else

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kRegionSize = std::size_t(32) << 20;   // address space, not memory
constexpr std::size_t kMaxRegions = 64;
constexpr std::size_t kMaxSizes = 16;
constexpr std::size_t kBlockAlignment = 64;

std::size_t RoundUp(std::size_t value, std::size_t unit)
{
    return (value + unit - 1) / unit * unit;
}

#if !defined(MADV_POPULATE_WRITE)
#define MADV_POPULATE_WRITE 23
#endif

// A large record is written whole as soon as it is handed out (cleared, or filled by a copy):
// its pages are made present in one call rather than one page fault each, which on a virtual
// machine costs an exit to the host every time. Smaller blocks, and systems without the call
// (before Linux 5.14), fault their pages in as they are written.
constexpr std::size_t kPopulateFrom = std::size_t(64) << 10;

void Populate(void* block, std::size_t size) noexcept
{
    if (size < kPopulateFrom)
        return;
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block) / page * page;
    const std::uintptr_t end = RoundUp(reinterpret_cast<std::uintptr_t>(block) + size, page);
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

// Regions are mapped as needed and never unmapped; blocks are cut from the current region in
// turn. Freed blocks wait in the list of their size (records come in a handful of sizes).
class Regions {
public:
    void* Allocate(std::size_t size)
    {
        const std::size_t blockSize = RoundUp(size ? size : 1, kBlockAlignment);
        if (blockSize > kRegionSize / 4)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (FreeList* list = ListOf(blockSize, false); list && !list->blocks.empty()) {
            void* block = list->blocks.back();
            list->blocks.pop_back();
            Announce(block, blockSize);
            Populate(block, blockSize);
            std::memset(block, 0, blockSize);
            return block;
        }
        if (m_Count == 0 || m_Used + blockSize > kRegionSize) {
            if (!AddRegion())
                return nullptr;
        }
        char* block = m_Regions[m_Count - 1] + m_Used;
        m_Used += blockSize;
        Announce(block, blockSize);
        Populate(block, blockSize);
        return block;   // never handed out before: zero as mapped
    }

    // False when block is not one of these regions'.
    bool Free(void* block, std::size_t size) noexcept
    {
        if (!Contains(block))
            return false;
        const std::size_t blockSize = RoundUp(size ? size : 1, kBlockAlignment);
        std::lock_guard<std::mutex> lock(m_Mutex);
#if defined(STYLORA_RECORD_MEMORY_VALGRIND)
        VALGRIND_FREELIKE_BLOCK(block, 0);
#endif
        FreeList* list = ListOf(blockSize, true);
        if (!list)
            return true;   // more sizes than lists: the block stays unused
        try {
            list->blocks.push_back(block);
        } catch (const std::bad_alloc&) {
            // No memory for the list: the block stays unused.
        }
        return true;
    }

    // The whole pages inside the free blocks go back to the system; a block handed out
    // again is cleared as before, so its edges (pages it shares with its neighbours) stay
    // as they are.
    std::size_t ReleaseFree() noexcept
    {
        static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        std::size_t released = 0;
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (std::size_t i = 0; i < m_SizeCount; ++i) {
            const std::size_t blockSize = m_Lists[i].blockSize;
            if (blockSize < page)
                continue;
            for (void* block : m_Lists[i].blocks) {
                const auto start = reinterpret_cast<std::uintptr_t>(block);
                const std::uintptr_t first = RoundUp(start, page);
                const std::uintptr_t end = (start + blockSize) / page * page;
                if (end <= first)
                    continue;
                if (madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) == 0)
                    released += end - first;
            }
        }
        return released;
    }

    bool Contains(const void* block) const noexcept
    {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        const std::size_t count = m_Published.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = reinterpret_cast<std::uintptr_t>(m_Regions[i]);
            if (address >= start && address < start + kRegionSize)
                return true;
        }
        return false;
    }

private:
    struct FreeList {
        std::size_t blockSize = 0;
        std::vector<void*> blocks;
    };

    FreeList* ListOf(std::size_t blockSize, bool create)
    {
        for (std::size_t i = 0; i < m_SizeCount; ++i) {
            if (m_Lists[i].blockSize == blockSize)
                return &m_Lists[i];
        }
        if (!create || m_SizeCount == kMaxSizes)
            return nullptr;
        m_Lists[m_SizeCount].blockSize = blockSize;
        return &m_Lists[m_SizeCount++];
    }

    bool AddRegion()
    {
        if (m_Count == kMaxRegions)
            return false;
        // Mapped one large page longer, so that the region can start on a large-page boundary.
        void* mapped = mmap(nullptr, kRegionSize + kLargePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            return false;
        char* region = reinterpret_cast<char*>(
            RoundUp(reinterpret_cast<std::uintptr_t>(mapped), kLargePage));
        // The first 2 MB of all stay in small pages: a few records should not cost a whole
        // large page of resident memory.
        char* large = m_Count == 0 ? region + kLargePage : region;
        madvise(large, std::size_t(region + kRegionSize - large), MADV_HUGEPAGE);
#if defined(STYLORA_RECORD_MEMORY_VALGRIND)
        VALGRIND_MAKE_MEM_NOACCESS(mapped, kRegionSize + kLargePage);
#endif
        m_Regions[m_Count++] = region;
        m_Published.store(m_Count, std::memory_order_release);
        m_Used = 0;
        return true;
    }

    static void Announce([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
    {
#if defined(STYLORA_RECORD_MEMORY_VALGRIND)
        VALGRIND_MALLOCLIKE_BLOCK(block, size, 0, 1);
#endif
    }

    std::mutex m_Mutex;
    char* m_Regions[kMaxRegions] = {};
    std::size_t m_Count = 0;
    std::atomic<std::size_t> m_Published{0};
    std::size_t m_Used = 0;
    FreeList m_Lists[kMaxSizes];
    std::size_t m_SizeCount = 0;
};

// Never destroyed: records living in static objects may be freed after every destructor ran.
Regions& TheRegions()
{
    static Regions* const regions = new Regions;
    return *regions;
}

} // namespace

namespace RecordMemory {

void* Allocate(std::size_t size)
{
    if (void* block = TheRegions().Allocate(size))
        return block;
    // Too large for a region, or no region could be mapped: the general heap.
    if (void* block = std::calloc(1, size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void Free(void* block, std::size_t size) noexcept
{
    if (block && !TheRegions().Free(block, size))
        std::free(block);
}

bool InRegions(const void* block) noexcept
{
    return TheRegions().Contains(block);
}

std::size_t ReleaseFreeBlocks() noexcept
{
    return TheRegions().ReleaseFree();
}

} // namespace RecordMemory

#endif
