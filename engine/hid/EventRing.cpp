#include "engine/hid/EventRing.h"

#include <chrono>

std::mutex g_EventRingMutex;

// The records are not cleared: a record is taken only after push() wrote it. So the ring of
// the program, a static object in memory the system hands out zeroed, touches none of its
// 500 KB at the start; each page is first written when reports reach it.
EventRing::EventRing()
    : m_Free(Capacity)
    , m_Used(0)
{
}

EventRing& EventRing::instance()
{
    static EventRing ring;
    return ring;
}

void EventRing::push(const EVENTDATA& record)
{
    m_Free.acquire();
    pushAfterAcquire(record);
}

bool EventRing::tryPush(const EVENTDATA& record, int timeoutMs)
{
    // A free record is taken at once; only a full ring starts a timed wait.
    if (!m_Free.try_acquire()
        && !m_Free.try_acquire_for(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0))) {
        return false;
    }
    pushAfterAcquire(record);
    return true;
}

void EventRing::pushAfterAcquire(const EVENTDATA& record)
{
    std::lock_guard lock(g_EventRingMutex);
    m_Records[m_ProducerIndex] = record;
    m_ProducerIndex = (m_ProducerIndex + 1) % Capacity;
    m_UsedRecords.fetch_add(1, std::memory_order_relaxed);
    m_Used.release();
}

bool EventRing::take(EVENTDATA& record)
{
    m_Used.acquire();
    return takeAfterAcquire(record);
}

bool EventRing::tryTake(EVENTDATA& record, int timeoutMs)
{
    if (!m_Used.try_acquire_for(std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0)))
        return false;
    return takeAfterAcquire(record);
}

bool EventRing::takeAfterAcquire(EVENTDATA& record)
{
    // A wake-up's count stands for no record: consume it and leave the slots alone.
    quint32 wakes = m_PendingWakes.load(std::memory_order_acquire);
    while (wakes > 0) {
        if (m_PendingWakes.compare_exchange_weak(wakes, wakes - 1, std::memory_order_acq_rel))
            return false;
    }
    record = m_Records[m_ConsumerIndex];
    m_UsedRecords.fetch_sub(1, std::memory_order_relaxed);
    m_Free.release();
    m_ConsumerIndex = (m_ConsumerIndex + 1) % Capacity;
    return true;
}

void EventRing::wakeConsumer()
{
    m_PendingWakes.fetch_add(1, std::memory_order_release);
    m_Used.release();
}

quint32 EventRing::usedCount() const
{
    return m_UsedRecords.load(std::memory_order_relaxed);
}
