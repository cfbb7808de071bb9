/*
 * Drives the EventRing with real producer and consumer threads to check that push blocks on a full
 * ring, that order is kept and that a wake-up is not taken for a record. Records carry their
 * producer in TabletIndex and a running number in X, so a lost, doubled or swapped record shows as
 * a wrong number. Order is collected in a flag and checked after the join, since leaving a test
 * with a joinable std::thread would end the program.
 */
#include "engine/hid/EventRing.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

EVENTDATA record(quint32 producer, quint32 sequence)
{
    EVENTDATA e;
    std::memset(&e, 0, sizeof(e));
    e.TabletIndex = qint32(producer);
    e.X = sequence;
    return e;
}

} // namespace

class EventRingTest : public QObject {
    Q_OBJECT

private slots:
    void fullRingBlocksUntilOneIsTaken();
    void singleProducerOrderAcrossWraps();
    void producersKeepTheirOrder();
    void wakeConsumerTakesNoRecord();
};

void EventRingTest::fullRingBlocksUntilOneIsTaken()
{
    auto ring = std::make_unique<EventRing>();
    for (quint32 i = 0; i < EventRing::Capacity; ++i)
        ring->push(record(0, i));
    QCOMPARE(ring->usedCount(), EventRing::Capacity);

    std::atomic<bool> pushed{false};
    std::thread producer([&] {
        ring->push(record(0, EventRing::Capacity));
        pushed = true;
    });
    // The 5001st push waits for a free record.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QVERIFY(!pushed.load());

    EVENTDATA e;
    // Frees one place, which lets the blocked push finish; without it the join below would hang.
    QVERIFY(ring->take(e));
    QCOMPARE(e.X, 0u);
    producer.join();
    QVERIFY(pushed.load());

    // The 5001st record landed in element 0 and comes out after element 4999.
    for (quint32 i = 1; i <= EventRing::Capacity; ++i) {
        QVERIFY(ring->tryTake(e, 0));
        QCOMPARE(e.X, i);
    }
    QVERIFY(!ring->tryTake(e, 0));
}

void EventRingTest::singleProducerOrderAcrossWraps()
{
    auto ring = std::make_unique<EventRing>();
    // 15017 records: three full rounds of 5000 and 17 into the fourth.
    constexpr quint32 Count = 3 * EventRing::Capacity + 17;
    std::thread producer([&] {
        for (quint32 i = 0; i < Count; ++i)
            ring->push(record(0, i));
    });
    EVENTDATA e;
    bool ordered = true;
    // take stands first so that it runs even once ordered is false. Otherwise the producer would
    // stay blocked on a full ring and never be joined.
    for (quint32 i = 0; i < Count; ++i)
        ordered = ring->take(e) && e.X == i && ordered;
    producer.join();
    QVERIFY(ordered);
    QCOMPARE(ring->usedCount(), 0u);
}

void EventRingTest::producersKeepTheirOrder()
{
    auto ring = std::make_unique<EventRing>();
    constexpr quint32 Producers = 4;
    constexpr quint32 PerProducer = 6000;
    std::vector<std::thread> producers;
    for (quint32 p = 0; p < Producers; ++p) {
        producers.emplace_back([&ring, p] {
            for (quint32 i = 0; i < PerProducer; ++i)
                ring->push(record(p, i));
        });
    }
    // The next number expected from each producer. Records of different producers may mix freely.
    std::vector<quint32> next(Producers, 0);
    bool ordered = true;
    EVENTDATA e;
    for (quint32 n = 0; n < Producers * PerProducer; ++n) {
        ordered = ring->take(e) && ordered;
        const auto p = quint32(e.TabletIndex);
        // p is checked against Producers before it is used as an index.
        ordered = ordered && p < Producers && e.X == next[p];
        if (p < Producers)
            ++next[p];
    }
    for (std::thread& t : producers)
        t.join();
    QVERIFY(ordered);
    QCOMPARE(next, std::vector<quint32>(Producers, PerProducer));
    QVERIFY(!ring->tryTake(e, 0));
}

void EventRingTest::wakeConsumerTakesNoRecord()
{
    auto ring = std::make_unique<EventRing>();
    std::atomic<int> result{-1};
    std::thread consumer([&] {
        EVENTDATA e;
        result = ring->take(e) ? 1 : 0;
    });
    // May come before the consumer has reached take; the wake-up must then be kept for it.
    ring->wakeConsumer();
    consumer.join();
    QCOMPARE(result.load(), 0);

    // A wake-up beside a waiting record: one take is woken, the record still comes out once,
    // and the counts stay whole for the next round of the ring.
    ring->push(record(0, 42));
    ring->wakeConsumer();
    EVENTDATA e;
    // Which of the two takes gets the record is left open, but exactly one must.
    const bool first = ring->take(e);
    const bool second = ring->take(e);
    QVERIFY(first != second);
    QCOMPARE(e.X, 42u);
    QVERIFY(!ring->tryTake(e, 0));
    // Had the wake-up cost a place, the last of these pushes would block.
    for (quint32 i = 0; i < EventRing::Capacity; ++i)
        ring->push(record(0, i));
    QCOMPARE(ring->usedCount(), EventRing::Capacity);
    QVERIFY(ring->take(e));
    QCOMPARE(e.X, 0u);
}

QTEST_GUILESS_MAIN(EventRingTest)
#include "EventRingTest.moc"
