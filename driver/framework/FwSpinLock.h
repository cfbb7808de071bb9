#pragma once

#include <atomic>
#include <thread>

namespace vhid {

// A short lock for a few words of device state, usable inside a context record
// (value-initialised, trivially destructible).
class FwSpinLock {
public:
    void acquire()
    {
        while (m_flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void release()
    {
        m_flag.clear(std::memory_order_release);
    }

private:
    std::atomic_flag m_flag;
};

} // namespace vhid
