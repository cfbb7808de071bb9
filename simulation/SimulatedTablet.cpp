#include "simulation/SimulatedTablet.h"

#include "platform/HidDevice.h"
#include "platform/SimulatedHidBus.h"

#include <vector>

namespace {

constexpr std::size_t kOutputReportLength = 32;
constexpr int kDescriptorLength = 64;
constexpr int kTypeRecordLength = 56;
constexpr int kMediumPenTabletType = 16;

std::vector<std::uint8_t> toBytes(const QByteArray& bytes)
{
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

QByteArray SimulatedTabletOptions::defaultDescriptor()
{
    QByteArray d(kDescriptorLength, '\0');
    const quint32 maxX = 52324, maxY = 29600;
    const quint16 pressure = 8191, lpi = 5080;
    d[0] = char(maxX & 0xFF);
    d[1] = char((maxX >> 8) & 0xFF);
    d[2] = char(maxY & 0xFF);
    d[3] = char((maxY >> 8) & 0xFF);
    d[6] = char(pressure & 0xFF);
    d[7] = char(pressure >> 8);
    d[8] = char(lpi & 0xFF);
    d[9] = char(lpi >> 8);
    d[10] = char(maxX >> 16);
    d[11] = char(maxY >> 16);
    return d;
}

QByteArray SimulatedTabletOptions::defaultTypeRecord()
{
    QByteArray d(kTypeRecordLength, '\0');
    d[1] = char(kMediumPenTabletType);
    return d;
}

std::unique_ptr<SimulatedTablet> SimulatedTablet::FromEnvironment()
{
    if (qEnvironmentVariableIsEmpty(EnvironmentVariable))
        return nullptr;
    auto tablet = std::make_unique<SimulatedTablet>();
    tablet->plug();
    return tablet;
}

SimulatedTablet::SimulatedTablet(const SimulatedTabletOptions& options)
    : m_pDevice(std::make_shared<platform::SimulatedHidDevice>(kOutputReportLength))
{
    m_pDevice->setIdleRead(platform::SimulatedHidDevice::IdleRead::RealWait);
    m_pDevice->setString(platform::HidDevice::StringKind::Manufacturer, L"Stylora");
    m_pDevice->setString(platform::HidDevice::StringKind::Product, L"Stylora Tablet");
    m_pDevice->setIndexedStringBytes(100, toBytes(options.string100));
    m_pDevice->setIndexedStringBytes(103, toBytes(options.string103));
    m_pDevice->setIndexedStringBytes(110, toBytes(options.string110));
    m_Path = QString::asprintf("\\\\?\\hid#vid_3b9e&pid_%04x&mi_02#7&1f2e3d4c&0&0000#"
                               "{4d1e55b2-f16f-11cf-88cb-001111000030}",
                               options.productId)
                 .toStdString();
}

SimulatedTablet::~SimulatedTablet()
{
    unplug();
}

void SimulatedTablet::plug()
{
    if (m_bPlugged)
        return;
    platform::SimulatedHidBus::instance().add(m_Path, m_pDevice);
    m_bPlugged = true;
}

void SimulatedTablet::unplug()
{
    if (!m_bPlugged)
        return;
    platform::SimulatedHidBus::instance().remove(m_Path);
    m_bPlugged = false;
}

void SimulatedTablet::feed(const QByteArray& report)
{
    m_pDevice->queueInputReport(toBytes(report));
}
