#pragma once

// The pen data on its way to the window, without a heap allocation per report and with the
// window's thread woken at most once per frame.
//
// Push() is called on the thread that prepared the record (the action thread, a device's
// reader thread): it copies the record into a fixed ring under a short lock. The first record
// after a quiet spell wakes the window's thread with one posted event; that thread hands
// every record waiting to the sink at once and then reads the ring on a frame timer (the
// screen's rate) for as long as records keep coming, so a stream of reports costs no posted
// event at all. A frame with nothing new stops the timer, and the next record wakes the thread
// again. Records reach the sink in the order they were pushed; if the window's thread stalls
// for longer than the ring holds, the oldest records give way to the newest.

#include "engine/action/MultiDrData.h"

#include <QMutex>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>

class CTablet;

struct PenDataRecord {
    CTablet* tablet;
    MULTIDRDATA data;
    bool isEraserData;
    int curPenID;
};

class PenDataFeed : public QObject {
    Q_OBJECT

public:
    // About a second of reports at the fastest device's rate.
    static constexpr std::size_t kCapacity = 256;
    using Sink = std::function<void(const PenDataRecord&)>;

    explicit PenDataFeed(QObject* parent = nullptr);

    // Called on the feed's (the window's) thread for each record.
    void SetSink(Sink sink) { m_Sink = std::move(sink); }
    // The frame timer's period; 16 ms (60 Hz) until set.
    void SetFrameInterval(int ms);
    int FrameInterval() const { return m_FrameTimer.interval(); }

    // Any thread. Same arguments as the engine's SentMultiData signals, so that the feed takes
    // them through a direct connection.
    void Push(CTablet* tablet, const MULTIDRDATA& data, bool isEraserData, int curPenID);

    // The feed's thread: hands every waiting record to the sink; returns how many.
    std::size_t Drain();

    // Records dropped because the ring was full, and events posted to wake the feed's thread.
    quint64 DroppedCount() const;
    quint64 WakeCount() const;
    bool FrameTimerActive() const { return m_FrameTimer.isActive(); }

protected:
    bool event(QEvent* event) override;

private:
    void OnFrame();
    std::size_t Take();

    Sink m_Sink;
    QTimer m_FrameTimer;
    mutable QMutex m_Lock;
    // Guarded by m_Lock: the ring, and whether the feed's thread will read it without a wake
    // (a wake event posted, or the frame timer running).
    std::array<PenDataRecord, kCapacity> m_Ring{};
    std::size_t m_Head = 0;
    std::size_t m_Count = 0;
    bool m_bArmed = false;
    quint64 m_nDropped = 0;
    quint64 m_nWakes = 0;
    // The feed's thread only: the records being handed to the sink.
    std::array<PenDataRecord, kCapacity> m_Taken{};
    bool m_bDraining = false;
};
