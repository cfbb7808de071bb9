// The heap room on the host: the allocations that fill it touch pages already present, so
// they fault none; and what they leave of it goes back to the system with the room.

#include "platform/HeapRoom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define STYLORA_OWN_ALLOCATOR 1
#endif
#endif

namespace {

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Allocates and writes count blocks of size bytes into blocks from first on (its room written
// before); the page faults that took. Unused where a sanitizer's allocator stands in for the heap.
[[maybe_unused]] long FaultsOfFilling(std::vector<void*>& blocks, std::size_t first, std::size_t count, std::size_t size)
{
    const long before = MinorFaults();
    for (std::size_t i = first; i < first + count; ++i) {
        void* block = std::malloc(size);
        std::memset(block, 1, size);
        blocks[i] = block;
    }
    return MinorFaults() - before;
}

} // namespace

TEST(HostHeapRoom, AllocationsInTheRoomFaultNoPage)
{
#if defined(STYLORA_OWN_ALLOCATOR)
    GTEST_SKIP() << "the sanitizer's allocator has no heap to grow";
#else
    constexpr std::size_t kBlock = 200;
    constexpr std::size_t kCount = 20000;   // about 4 MB, a thousand pages
    std::vector<void*> blocks(2 * kCount, nullptr);
    long faults = 0;
    {
        const platform::HeapRoom room(8u << 20);
        faults = FaultsOfFilling(blocks, 0, kCount, kBlock);
    }
    // The same allocations once the room is gone.
    const long without = FaultsOfFilling(blocks, kCount, kCount, kBlock);
    for (void* block : blocks)
        std::free(block);
    EXPECT_GT(without, 500);
    EXPECT_LT(faults * 10, without);
#endif
}

TEST(HostHeapRoom, SmallRoomIsNoRoom)
{
    // Below a quarter of a megabyte nothing is prepared, and nothing fails.
    const platform::HeapRoom room(1000);
    void* block = std::malloc(100);
    ASSERT_NE(block, nullptr);
    std::free(block);
}

TEST(HostHeapRoom, RoomAskedForByALargeFileIsCapped)
{
    // A parse asks for room in proportion to its file: a file four times the cap's worth gets
    // the cap.
    const std::vector<void*> blocks = platform::HeapRoom::Grow(4 * platform::HeapRoom::MaxBytes);
    for (void* block : blocks)
        std::free(block);
    EXPECT_LE(blocks.size(), platform::HeapRoom::MaxBytes / (64 * 1024) + 1);
}
