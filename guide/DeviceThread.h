#pragma once

// A guide device object's reader thread: reads the interface's input reports, each read
// waiting at most 100 ms, and hands on only light-value (0xB4) and link-status (0xF8)
// reports. Ends when its interruption is requested, or at once when a read fails (the device
// was removed): the removal then finds the thread stopped.

#include <QThread>
#include <QtGlobal>

namespace shid {
struct hid_device;
}

namespace guide {

class DeviceThread : public QThread {
    Q_OBJECT

public:
    DeviceThread(shid::hid_device* device, quint16 productId, int tabletIndex, QObject* parent = nullptr);

    static constexpr int kReportSize = 32;
    static constexpr int kReadTimeoutMs = 100;

signals:
    // packets: the report, valid during the emission only; length: its bytes (2 or more).
    void MySentTabletPackets(quint8* packets, int length);

protected:
    void run() override;

private:
    shid::hid_device* const m_pDevice;
    const quint16 m_ProductId;
    const int m_TabletIndex;
};

} // namespace guide
