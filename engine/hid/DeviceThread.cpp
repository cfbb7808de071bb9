#include "engine/hid/DeviceThread.h"

#include "engine/hid/EventRing.h"
#include "engine/hid/HidApi.h"
#include "engine/hid/ReportKind.h"
#include "engine/hid/ReportParser.h"

#include <QDebug>

#include <chrono>
#include <cstring>

DeviceThread::DeviceThread(shid::hid_device* device, quint32 productId, int tabletIndex, EventRing* ring,
                           QObject* parent)
    : QObject(parent)
    , m_pDevice(device)
    , m_ProductId(productId)
    , m_TabletIndex(tabletIndex)
    , m_pRing(ring ? ring : &EventRing::instance())
{
    std::memset(&m_Event, 0, sizeof(m_Event));
    InitPacketState(&m_PacketState);
}

DeviceThread::~DeviceThread()
{
    requestInterruption();
    wait();
}

void DeviceThread::start()
{
    if (m_Thread.joinable())
        return;
    m_bInterruption.store(false);
    m_bRunning.store(true);
    m_Thread = std::thread([this] { run(); });
}

void DeviceThread::requestInterruption()
{
    {
        std::lock_guard lock(m_IdleMutex);
        m_bInterruption.store(true);
    }
    m_IdleWake.notify_all();
}

bool DeviceThread::isInterruptionRequested() const
{
    return m_bInterruption.load();
}

void DeviceThread::quit()
{
    requestInterruption();
}

void DeviceThread::wait()
{
    if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id())
        m_Thread.join();
}

bool DeviceThread::isRunning() const
{
    return m_bRunning.load();
}

void DeviceThread::setDevice(shid::hid_device* device)
{
    {
        std::lock_guard lock(m_IdleMutex);
        m_pDevice.store(device);
    }
    m_IdleWake.notify_all();
}

shid::hid_device* DeviceThread::device() const
{
    return m_pDevice.load();
}

void DeviceThread::run()
{
    while (!isInterruptionRequested()) {
        if (shid::hid_device* device = m_pDevice.load())
            readOnce(device);
        else
            idleWithoutDevice();
    }
    qDebug() << "DeviceThread Thread exit";
    m_bRunning.store(false);
}

void DeviceThread::readOnce(shid::hid_device* device)
{
    quint8 report[InputReportSize];
    const int length = shid::hid_read(device, report, sizeof(report));
    if (length <= 0)
        return;
    // The owner reads fixed positions too: what the device did not send is 0.
    std::memset(report + length, 0, sizeof(report) - static_cast<size_t>(length));
    handleReport(report, length);
}

void DeviceThread::idleWithoutDevice()
{
    // Without an interface there is nothing to read: wait for a device or the stop request
    // instead of spinning.
    std::unique_lock lock(m_IdleMutex);
    m_IdleWake.wait_for(lock, std::chrono::milliseconds(shid::ReadTimeoutMs),
                        [this] { return m_bInterruption.load() || m_pDevice.load() != nullptr; });
}

void DeviceThread::handleReport(quint8* report, int length)
{
    if (!report || length <= 0)
        return;
    const quint8 kind = ReportKind::of(report, length);
    if (ReportKind::isRawForOwner(kind)) {
        emit MySentTabletPackets(report, length);
        return;
    }
    std::memset(&m_Event, 0, sizeof(m_Event));
    ParseTabletPacket(&m_PacketState, report, length, &m_Event);
    m_Event.TabletIndex = m_TabletIndex;
    m_Event.ProductId = m_ProductId;
    if ((m_Event.Flags & ~EventFlag::Undecodable) == 0) {
        qDebug() << "Unknow data continue";
        return;
    }
    if (kind == ReportKind::KeysAndDial) {
        emit MySentTabletPackets(report, length);
        return;
    }
    pushToRing();
}

void DeviceThread::pushToRing()
{
    // A full ring holds the reader until the action thread frees a record; nothing is dropped
    // while the device is in use. Once the owner asks the thread to stop (the device is being
    // closed, perhaps after an open that failed half-way, while nothing takes records), the
    // wait ends within one read time-out and the record is dropped with its device.
    while (!m_pRing->tryPush(m_Event, shid::ReadTimeoutMs)) {
        if (isInterruptionRequested()) {
            qDebug() << "DeviceThread stopped with the event ring full: report dropped";
            return;
        }
    }
}
