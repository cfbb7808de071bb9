#pragma once

#include "engine/hid/EventData.h"
#include "engine/hid/PacketState.h"

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace shid {
struct hid_device;
}
class EventRing;

// The reader thread of one opened device. It reads 32-byte input reports (100 ms read
// time-out) until it is asked to stop; it decodes them into EVENTDATA records for the event
// ring, or hands them raw to its owner:
//   - byte 1 0xF8 (receiver link status) or 0xB5 (settings reply): raw, undecoded;
//   - byte 1 0xF0 (keys and dial): raw, when the decode found key states or a dial step;
//   - any other decoded report: pushed into the ring;
//   - undecodable reports are dropped ("Unknow data continue").
// MySentTabletPackets must be connected with Qt::DirectConnection: the slot runs on this
// thread, and the report buffer is valid only during the call.
//
// The start/stop functions follow QThread's names: start(), requestInterruption(), quit(),
// wait(). The loop tests the interruption after every read and the device before every read,
// and a thread held by a full ring looks at it once a read time-out, so it ends within one
// read time-out (plus what a slot of MySentTabletPackets under way takes): a stop drops the
// record the full ring held up, as the device it came from is going.
class DeviceThread : public QObject {
    Q_OBJECT

public:
    // ring: where decoded records go; null means the process-wide EventRing::instance().
    DeviceThread(shid::hid_device* device, quint32 productId, int tabletIndex, EventRing* ring = nullptr,
                 QObject* parent = nullptr);
    ~DeviceThread() override; // stops the thread and waits for it

    void start();
    void requestInterruption();
    bool isInterruptionRequested() const;
    void quit(); // the same as requestInterruption()
    void wait(); // joins the thread; returns at once when it is not running
    bool isRunning() const;

    // The interface the loop reads; the owner clears it (null) before it closes the device.
    void setDevice(shid::hid_device* device);
    shid::hid_device* device() const;

    // Handles one report as the loop does (decode, push, hand over or drop). Called on the
    // reader thread; public so that tests can drive it without a device.
    void handleReport(quint8* report, int length);

signals:
    void MySentTabletPackets(quint8* packets, int length);

private:
    void run();
    void readOnce(shid::hid_device* device);
    void pushToRing();
    void idleWithoutDevice();

    std::atomic<shid::hid_device*> m_pDevice;
    const quint32 m_ProductId;
    const int m_TabletIndex;
    EventRing* const m_pRing;
    EVENTDATA m_Event;
    PACKETSTATE m_PacketState;

    std::thread m_Thread;
    std::atomic<bool> m_bInterruption{false};
    std::atomic<bool> m_bRunning{false};
    std::mutex m_IdleMutex;
    std::condition_variable m_IdleWake;
};
