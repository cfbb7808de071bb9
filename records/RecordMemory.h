#pragma once

// Memory of the large settings records.
//
// A remote's per-application configuration is about 280 KB, a pen-and-key set about 80 KB,
// and a load of fifty applications on three devices makes over 20 MB of them at once. Taken
// from the general heap, every 4 KB page of that memory is a page fault of its own the first
// time it is written (and again whenever the heap has given it back to the system). These
// records take their memory from regions of their own instead, which the system may back with
// large pages (one fault for 2 MB) once more than the first 2 MB are in use; freed blocks are
// kept for the next record of the same size, and their memory is given back only when asked
// (ReleaseFreeBlocks: once a burst of loads is over, such as the program's start).
//
// Every block handed out is all zero: fresh memory is zero as the system maps it, and a block
// used before is cleared when it is handed out again. `new T` (default-initialised) of a
// trivial record therefore gives the all-zero record without writing it; see NewZeroRecord.
// Records equipped with STYLORA_RECORD_MEMORY are still made with new and freed with delete
// (or std::unique_ptr), from any thread.
//
// Built with AddressSanitizer, or on systems without mmap, the blocks come from calloc and go
// back with free, so that the sanitizer sees every record as a block of its own. Under
// valgrind every block is announced to memcheck as a heap block of its own.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace RecordMemory {

// A zeroed block of size bytes, aligned for any record; throws std::bad_alloc when there is
// no memory.
void* Allocate(std::size_t size);
// Gives back a block of Allocate(size); nullptr does nothing.
void Free(void* block, std::size_t size) noexcept;

// Whether block lies in the record regions (false for blocks of the calloc fallback).
bool InRegions(const void* block) noexcept;

// Gives the whole pages of the blocks kept for reuse back to the system (they read zero when
// next touched, and a block handed out again is all zero as ever); the bytes given back. The
// calloc fallback keeps no blocks: 0.
std::size_t ReleaseFreeBlocks() noexcept;

} // namespace RecordMemory

// In the body of a record type: new and delete of the record go through RecordMemory.
#define STYLORA_RECORD_MEMORY                                                                  \
    static void* operator new(std::size_t size) { return RecordMemory::Allocate(size); }       \
    static void operator delete(void* block, std::size_t size) noexcept                        \
    {                                                                                          \
        RecordMemory::Free(block, size);                                                       \
    }

// A new all-zero record, as std::make_unique<T>() gives it, without clearing memory that is
// zero already: only the pages the caller then writes are touched.
template <class T>
std::unique_ptr<T> NewZeroRecord()
{
    static_assert(std::is_trivially_default_constructible_v<T>
                      && std::is_trivially_copyable_v<T>,
                  "only plain records are left to the zeroed memory");
    static_assert(std::is_same_v<decltype(&T::operator new), void* (*)(std::size_t)>,
                  "the record must take its memory from RecordMemory (STYLORA_RECORD_MEMORY)");
    return std::unique_ptr<T>(new T);
}
