#pragma once

// The lock of the screen tables and of the mapping fields of the tablet settings.
//
// Every acquisition counts up a generation, read without the lock: a reader that derived
// something from the guarded data under the lock, and kept the generation it saw there,
// knows that nothing was changed since as long as the generation is still the same. A
// writer's changes are made after its count, so a reader that sees the old generation
// reads as if before the writer's hold, and one that sees the new one takes the lock and
// waits for the writer. Holders that only read count up too: the reader's next look then
// merely takes the lock once more.

#include <QMutex>

#include <atomic>
#include <cstdint>

class MappingMutex {
public:
    void lock()
    {
        m_Mutex.lock();
        m_Generation.fetch_add(1, std::memory_order_relaxed);
    }
    bool tryLock()
    {
        if (!m_Mutex.tryLock())
            return false;
        m_Generation.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
    void unlock() { m_Mutex.unlock(); }

    // The count of acquisitions so far. Read while holding the lock, it names the hold.
    std::uint64_t generation() const { return m_Generation.load(std::memory_order_acquire); }

private:
    QMutex m_Mutex;
    std::atomic<std::uint64_t> m_Generation{1};
};
