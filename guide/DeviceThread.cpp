#include "guide/DeviceThread.h"

#include "engine/hid/HidApi.h"
#include "engine/hid/ReportKind.h"

#include <QDebug>

namespace guide {

DeviceThread::DeviceThread(shid::hid_device* device, quint16 productId, int tabletIndex, QObject* parent)
    : QThread(parent)
    , m_pDevice(device)
    , m_ProductId(productId)
    , m_TabletIndex(tabletIndex)
{
}

void DeviceThread::run()
{
    quint8 report[kReportSize];
    while (!isInterruptionRequested()) {
        const int length = shid::hid_read_timeout(m_pDevice, report, sizeof report, kReadTimeoutMs);
        if (length < 0) {
            // The device is gone: nothing more comes, whether or not its removal is heard of.
            qInfo().noquote() << "DeviceThread: reading the device failed, the reader ends:"
                              << QString::fromStdWString(shid::hid_error(m_pDevice));
            break;
        }
        // Byte 1 names the report; a report too short to have one is dropped.
        const quint8 kind = ReportKind::of(report, length);
        if (kind == ReportKind::LightValues || kind == ReportKind::LinkStatus)
            emit MySentTabletPackets(report, length);
    }
    qDebug() << "DeviceThread Thread exit" << m_TabletIndex << Qt::hex << m_ProductId;
}

} // namespace guide
