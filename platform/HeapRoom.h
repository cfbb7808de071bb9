#pragma once

#include <cstddef>
#include <vector>

namespace platform {

// Room on the heap for a burst of small allocations that is known to come, such as the
// nodes of a document about to be parsed. The allocator grows its heap a little at a time
// and the system then gives each new page at its first touch, one page fault a page: on a
// virtual machine an exit to the host each time, which for tens of megabytes of document
// nodes costs more than building them. A room grows the heap by the bytes asked for at once
// and asks the system for its pages in one call, so that the allocations that fill it fault
// no page each. A room is at most MaxBytes, whatever is asked.
//
// The room is held while the object lives: the allocator would otherwise give the free room
// back to the system at the next free. What is not used of it by then goes back when the
// object ends (the allocator trims its free top). Where the system's allocator has no such
// heap (Windows), nothing is done.
class HeapRoom {
public:
    explicit HeapRoom(std::size_t bytes);
    ~HeapRoom();
    HeapRoom(const HeapRoom&) = delete;
    HeapRoom& operator=(const HeapRoom&) = delete;

    // The step under both: blocks of the heap (64 KB each, below the allocator's threshold for
    // a mapping of their own) adding up to about bytes, taken in turn, so that the heap grows
    // for them at its top; the pages it grew by are made present in one call. The caller frees
    // the blocks (std::free): a block freed at the heap's top lets the allocator give back the
    // room below it down to the next block still taken. None where there is no such heap.
    static std::vector<void*> Grow(std::size_t bytes);
    static constexpr std::size_t MaxBytes = std::size_t(256) << 20;

private:
    // The block that holds the room (none where nothing is done).
    [[maybe_unused]] void* m_pFence = nullptr;
};

} // namespace platform
