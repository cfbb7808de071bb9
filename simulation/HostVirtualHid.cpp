/*
 * Joins a loopback HID device to the two places a program looks for a real one: a device file at
 * VendorPath, whose writes go into the loopback, and an interface with the same path on the
 * simulated bus. The HexLine pair formats report bytes for traces, either into a caller's buffer
 * or into a QString.
 */
#include "simulation/HostVirtualHid.h"

#include "driver/loopback/VirtualHidLoopback.h"
#include "platform/HidDeviceFile.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

#include <algorithm>
#include <cstring>

const char* const HostVirtualHid::VendorPath =
    "\\\\?\\hid#hid&col05#1&5a0b1c2d&0&0004#{4d1e55b2-f16f-11cf-88cb-001111000030}";

namespace {

const char* const kVendorHardwareId = "HID\\HID&COL05";
const char kDigits[] = "0123456789abcdef";

} // namespace

HostVirtualHid::HostVirtualHid() : m_pLoopback(std::make_shared<vhid::VirtualHidLoopback>())
{
    // The device file holds the loopback weakly, so a file that outlives this object finds nothing
    // to lock and its write returns false.
    std::weak_ptr<vhid::VirtualHidLoopback> device = m_pLoopback;
    platform::HidDeviceFile::attach(VendorPath, [device](const std::uint8_t* data, std::size_t size) {
        const std::shared_ptr<vhid::VirtualHidLoopback> loopback = device.lock();
        return loopback && loopback->writeOutputReport(data, size);
    });
    platform::SimulatedHidBus::instance().add(VendorPath, std::make_shared<platform::SimulatedHidDevice>(),
                                              kVendorHardwareId);
}

HostVirtualHid::~HostVirtualHid()
{
    // A write under way holds its own reference to the loopback, so the handler is taken out
    // first; letting go of the pointer alone would not stop reports.
    m_pLoopback->setReportHandler(nullptr);
    platform::HidDeviceFile::detach(VendorPath);
    platform::SimulatedHidBus::instance().remove(VendorPath);
}

bool HostVirtualHid::isOpen() const
{
    return m_pLoopback->isOpen();
}

void HostVirtualHid::setReportHandler(ReportHandler handler)
{
    m_pLoopback->setReportHandler(std::move(handler));
}

std::size_t HostVirtualHid::HexLine(const char* kind, const std::uint8_t* bytes, std::size_t length, char* buffer,
                                    std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t used = std::min(std::strlen(kind), size - 1);
    std::memcpy(buffer, kind, used);
    // A byte takes three characters, and the terminator needs one more. With size 8 and kind "in",
    // one byte fits (2 + 3 < 8) and a second does not (5 + 3 = 8).
    for (std::size_t i = 0; i < length && used + 3 < size; ++i) {
        buffer[used++] = ' ';
        buffer[used++] = kDigits[bytes[i] >> 4];
        buffer[used++] = kDigits[bytes[i] & 0x0F];
    }
    buffer[used] = '\0';
    return used;
}

QString HostVirtualHid::HexLine(const char* kind, const std::uint8_t* bytes, std::size_t length)
{
    QString line = QString::fromLatin1(kind);
    line.reserve(line.size() + qsizetype(length) * 3);
    for (std::size_t i = 0; i < length; ++i) {
        line += QLatin1Char(' ');
        line += QLatin1Char(kDigits[bytes[i] >> 4]);
        line += QLatin1Char(kDigits[bytes[i] & 0x0F]);
    }
    return line;
}
