#pragma once

// Counting of heap allocations for the benchmarks: defines the program's operator new (and with
// glibc malloc, calloc and realloc), so a program includes this header in one source only.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every heap allocation is counted: operator new, and with glibc also malloc, calloc and
// realloc themselves, which Qt's containers and strings call directly. (Under a sanitizer,
// which brings its own malloc, only operator new is counted.)

namespace {
std::atomic<std::uint64_t> g_Allocations{0};
thread_local std::uint64_t t_Allocations = 0;

void countAllocation()
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_Allocations;
}
} // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

void* malloc(std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept
{
    countAllocation();
    return __libc_realloc(p, size);
}
}
#define STYLORA_COUNTS_MALLOC 1
#endif

void* operator new(std::size_t size)
{
#if !defined(STYLORA_COUNTS_MALLOC)
    countAllocation();
#endif
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Heap allocations since construction: all of them (the single-threaded benchmarks, whose
// road runs on the benchmark's thread), or those of the other threads only (the threaded
// road, whose benchmark thread only queues the simulated device's reports).
class HeapAllocations {
public:
    enum Counted { AllThreads, OtherThreads };
    explicit HeapAllocations(Counted counted)
        : m_Counted(counted), m_Global(g_Allocations.load()), m_Own(t_Allocations) {}
    std::uint64_t count() const
    {
        const std::uint64_t all = g_Allocations.load() - m_Global;
        return m_Counted == AllThreads ? all : all - (t_Allocations - m_Own);
    }

private:
    Counted m_Counted;
    std::uint64_t m_Global;
    std::uint64_t m_Own;
};

} // namespace
