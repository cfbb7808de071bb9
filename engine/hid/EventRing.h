#pragma once

#include "engine/hid/EventData.h"

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <semaphore>

// Serialises the ring's producers (the device threads): write, advance, release.
extern std::mutex g_EventRingMutex;

// The fixed ring of decoded reports between the device threads (producers) and the action
// thread (the one consumer). Two counting semaphores count free and used records; a full
// ring stalls its producers, nothing is dropped and nothing is allocated per record.
class EventRing {
public:
    static constexpr quint32 Capacity = 5000;

    EventRing();
    EventRing(const EventRing&) = delete;
    EventRing& operator=(const EventRing&) = delete;

    // The process-wide ring (one static object for the whole run).
    static EventRing& instance();

    // Copies record into the next element; blocks while all records are in use.
    void push(const EVENTDATA& record);
    // The same, waiting at most timeoutMs for a free record; false (nothing pushed) on
    // time-out.
    bool tryPush(const EVENTDATA& record, int timeoutMs);

    // Copies the oldest record out; blocks while the ring is empty. Returns false without
    // taking anything when wakeConsumer() woke the call (the consumer's stop request).
    bool take(EVENTDATA& record);

    // As take(), waiting at most timeoutMs; false also on time-out.
    bool tryTake(EVENTDATA& record, int timeoutMs);

    // Releases one used count without a record, so that a consumer blocked in take()
    // returns false and can look at its stop flag. The ring's counts stay balanced.
    void wakeConsumer();

    // Records waiting to be taken (a snapshot, for diagnostics and tests).
    quint32 usedCount() const;

private:
    void pushAfterAcquire(const EVENTDATA& record);
    bool takeAfterAcquire(EVENTDATA& record);

    static constexpr std::ptrdiff_t SemaphoreMax = 1 << 30;

    EVENTDATA m_Records[Capacity];
    std::counting_semaphore<SemaphoreMax> m_Free;
    std::counting_semaphore<SemaphoreMax> m_Used;
    quint32 m_ProducerIndex = 0; // under g_EventRingMutex
    quint32 m_ConsumerIndex = 0; // the consumer's alone
    std::atomic<quint32> m_UsedRecords{0};
    std::atomic<quint32> m_PendingWakes{0};
};
