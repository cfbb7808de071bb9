/*
 * Gives the engine a C-style set of HID calls on top of platform::HidDevice. hid_open_path() makes
 * a handle that holds the platform device, its output report length and the last error text; the
 * reads, writes and string queries go through that handle until hid_close() deletes it. Failures
 * of the device itself are recorded in the handle under its error mutex, where hid_error() finds
 * them, whereas bad arguments are refused without a record.
 */
#include "engine/hid/HidApi.h"

#include "platform/Clock.h"
#include "platform/HidDevice.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstring>
#include <vector>

namespace shid {
namespace {

// The error text cut at its first carriage return, as the engine logs it.
void recordError(hid_device* dev)
{
    // The text is fetched and cut before locking, so the mutex is held only while the stored
    // string is replaced.
    std::wstring text = dev->device->lastError();
    const std::size_t cr = text.find(L'\r');
    if (cr != std::wstring::npos)
        text.resize(cr);
    std::lock_guard lock(dev->error_mutex);
    dev->last_error = std::move(text);
}

void recordError(hid_device* dev, const wchar_t* text)
{
    std::lock_guard lock(dev->error_mutex);
    dev->last_error = text;
}

int copyString(const std::wstring& text, wchar_t* string, std::size_t maxlen)
{
    // One place is kept for the terminator: with maxlen 8, at most 7 characters are copied and the
    // rest is cut without an error. maxlen must not be 0, or the subtraction would wrap;
    // textString() refuses that beforehand.
    const std::size_t n = std::min(text.size(), maxlen - 1);
    std::copy_n(text.data(), n, string);
    string[n] = L'\0';
    return 0;
}

// Reads one text descriptor through fetch(device, text) into a buffer of maxlen characters.
template<typename Fetch>
int textString(hid_device* dev, wchar_t* string, std::size_t maxlen, Fetch fetch)
{
    if (!dev || !dev->device || !string || maxlen == 0)
        return -1;
    std::wstring text;
    if (!fetch(*dev->device, text)) {
        recordError(dev);
        return -1;
    }
    return copyString(text, string, maxlen);
}

int deviceString(hid_device* dev, platform::HidDevice::StringKind kind, wchar_t* string, std::size_t maxlen)
{
    return textString(dev, string, maxlen,
                      [kind](platform::HidDevice& device, std::wstring& text) { return device.string(kind, text); });
}

int writeWhole(hid_device* dev, const unsigned char* report, std::size_t reportLength)
{
    const int result = dev->device->write(report, reportLength, WriteTimeoutMs);
    if (result < 0) {
        recordError(dev);
        return -1;
    }
    return result;
}

} // namespace

// Nothing to load: the back ends (simulated bus, hidapi) prepare themselves on first use.
namespace {
std::atomic<bool> s_InitFails{false};
} // namespace

int hid_init()
{
    return s_InitFails.load() ? -1 : 0;
}

void setInitFailureForTesting(bool fail)
{
    s_InitFails.store(fail);
}

int hid_exit()
{
    return 0;
}

hid_device* hid_open_path(const char* path)
{
    // An initialisation failure set for tests makes every open fail here, before the path is
    // tried.
    if (!path || hid_init() != 0)
        return nullptr;
    const std::string devicePath(path);
    std::shared_ptr<platform::HidDevice> device = platform::HidDevice::open(devicePath, DefaultOutputReportLength);
    // A failed open is tried once more, at once, before the caller gets null.
    if (!device)
        device = platform::HidDevice::open(devicePath, DefaultOutputReportLength);
    if (!device)
        return nullptr;
    auto* dev = new hid_device;
    dev->device = std::move(device);
    dev->output_report_length = dev->device->outputReportLength();
    return dev;
}

void hid_close(hid_device* dev)
{
    // Deleting the handle also drops its reference to the platform device. No other thread may
    // still be using dev; null is accepted and does nothing.
    delete dev;
}

int hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->blocking = (nonblock == 0);
    return 0;
}

int hid_read(hid_device* dev, unsigned char* data, std::size_t length)
{
    if (!dev)
        return 0;
    // In non-blocking mode the time-out is 0, so both the read and the pause after a failure end
    // without waiting.
    const int timeout = dev->blocking ? ReadTimeoutMs : 0;
    // Callers of this function see 0 both for no data and for a failed read; only
    // hid_read_timeout() returns -1, and the reason stays available through hid_error().
    const int result = hid_read_timeout(dev, data, length, timeout);
    if (result >= 0)
        return result;
    // The device is gone: keep the caller's pace of one call per time-out.
    platform::Clock::sleepMs(static_cast<std::uint32_t>(timeout));
    return 0;
}

int hid_read_timeout(hid_device* dev, unsigned char* data, std::size_t length, int milliseconds)
{
    // A negative time-out is treated as 0, so it polls and does not wait for ever.
    const int timeout = std::max(0, milliseconds);
    if (!dev || !dev->device || !data || length == 0)
        return 0;
    const int result = dev->device->read(data, length, timeout);
    if (result >= 0)
        return result;
    recordError(dev);
    return -1;
}

int hid_write(hid_device* dev, const unsigned char* data, std::size_t length)
{
    if (!dev || !dev->device || (!data && length > 0))
        return -1;
    const std::size_t reportLength = dev->output_report_length;
    if (reportLength == 0) {
        recordError(dev, L"The device has no output report");
        return -1;
    }
    // The device is handed exactly one full output report. With a report length of 32, 10 bytes of
    // data are followed by 22 zeros, and of 40 bytes only the first 32 are sent.
    const std::size_t copied = std::min(length, reportLength);
    // Reports of up to 64 bytes are built on the stack, which spares an allocation per write;
    // longer ones use the vector below.
    std::array<unsigned char, 64> small{};
    if (reportLength <= small.size()) {
        if (copied > 0)
            std::memcpy(small.data(), data, copied);
        return writeWhole(dev, small.data(), reportLength);
    }
    std::vector<unsigned char> report(reportLength, 0);
    if (copied > 0)
        std::memcpy(report.data(), data, copied);
    return writeWhole(dev, report.data(), reportLength);
}

int hid_get_manufacturer_string(hid_device* dev, wchar_t* string, std::size_t maxlen)
{
    return deviceString(dev, platform::HidDevice::StringKind::Manufacturer, string, maxlen);
}

int hid_get_product_string(hid_device* dev, wchar_t* string, std::size_t maxlen)
{
    return deviceString(dev, platform::HidDevice::StringKind::Product, string, maxlen);
}

int hid_get_serial_number_string(hid_device* dev, wchar_t* string, std::size_t maxlen)
{
    return deviceString(dev, platform::HidDevice::StringKind::SerialNumber, string, maxlen);
}

int hid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string, std::size_t maxlen)
{
    return textString(dev, string, maxlen, [string_index](platform::HidDevice& device, std::wstring& text) {
        return device.indexedString(string_index, text);
    });
}

int hid_get_indexed_string2(hid_device* dev, int string_index, void* buffer, std::size_t length)
{
    if (!dev || !dev->device || !buffer)
        return -1;
    std::vector<std::uint8_t> bytes;
    if (!dev->device->indexedStringBytes(string_index, bytes)) {
        recordError(dev);
        return -1;
    }
    // The descriptor is copied as raw bytes, cut to the buffer and without a terminator. The
    // return value 0 does not tell how many bytes were written.
    const std::size_t n = std::min(bytes.size(), length);
    if (n > 0)
        std::memcpy(buffer, bytes.data(), n);
    return 0;
}

std::wstring hid_error(hid_device* dev)
{
    if (!dev)
        return L"Success";
    // The text is returned as a copy made under the lock, so a later failure on another thread
    // cannot change it. Successful calls do not clear it, so it describes the last recorded
    // failure, not necessarily the last call.
    std::lock_guard lock(dev->error_mutex);
    return dev->last_error.empty() ? std::wstring(L"Success") : dev->last_error;
}

} // namespace shid
