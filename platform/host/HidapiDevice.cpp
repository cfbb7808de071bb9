/*
 * Opens one hidraw node twice and keeps the handles apart: reads use one without a lock, while
 * writes and string queries take turns on the other under m_WriterMutex. The same mutex guards the
 * error text, which both sides set when they fail. A later success does not clear that text, so
 * lastError() is meaningful only after a failed call.
 */
#include "platform/host/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include <algorithm>

namespace platform {
namespace {

constexpr std::size_t StringCapacity = 256;

bool ensureInitialised()
{
    // Initialised once, thread-safely: if hid_init fails, each later open() gives null too.
    static const bool initialised = (hid_init() == 0);
    return initialised;
}

} // namespace

std::shared_ptr<HidapiDevice> HidapiDevice::open(const std::string& path, std::size_t outputReportLength)
{
    if (!ensureInitialised())
        return nullptr;
    hid_device* reader = hid_open_path(path.c_str());
    if (!reader)
        return nullptr;
    hid_device* writer = hid_open_path(path.c_str());
    // No HidapiDevice owns the reader yet, so it is closed here.
    if (!writer) {
        hid_close(reader);
        return nullptr;
    }
    return std::make_shared<HidapiDevice>(reader, writer, outputReportLength);
}

// Takes over both handles, which the destructor closes; they must be two separate open handles.
HidapiDevice::HidapiDevice(hid_device* reader, hid_device* writer, std::size_t outputReportLength)
    : m_Reader(reader)
    , m_Writer(writer)
    , m_OutputReportLength(outputReportLength)
{
}

HidapiDevice::~HidapiDevice()
{
    hid_close(m_Reader);
    hid_close(m_Writer);
}

std::size_t HidapiDevice::outputReportLength() const
{
    return m_OutputReportLength;
}

// Gives the number of bytes read, 0 when the time-out passes without a report, -1 on failure.
// hidapi takes a negative time-out as "wait without limit", so it is raised to 0, which only
// polls.
int HidapiDevice::read(std::uint8_t* data, std::size_t length, int timeoutMs)
{
    // Only the reading thread touches the read handle.
    const int result = hid_read_timeout(m_Reader, data, length, std::max(0, timeoutMs));
    if (result < 0) {
        // Locked only after the read has ended, so a waiting read does not hold up the writers.
        std::lock_guard lock(m_WriterMutex);
        recordError(m_Reader);
        return -1;
    }
    return result;
}

int HidapiDevice::write(const std::uint8_t* data, std::size_t length, int /*timeoutMs*/)
{
    std::lock_guard lock(m_WriterMutex);
    const int result = hid_write(m_Writer, data, length);
    if (result < 0) {
        recordError(m_Writer);
        return -1;
    }
    return result;
}

bool HidapiDevice::string(StringKind kind, std::wstring& text)
{
    wchar_t buffer[StringCapacity] = {};
    std::lock_guard lock(m_WriterMutex);
    // Stays -1 for a kind the switch does not know, which then counts as a failure.
    int result = -1;
    switch (kind) {
    case StringKind::Manufacturer:
        result = hid_get_manufacturer_string(m_Writer, buffer, StringCapacity);
        break;
    case StringKind::Product:
        result = hid_get_product_string(m_Writer, buffer, StringCapacity);
        break;
    case StringKind::SerialNumber:
        result = hid_get_serial_number_string(m_Writer, buffer, StringCapacity);
        break;
    }
    if (result < 0) {
        recordError(m_Writer);
        return false;
    }
    // A string that fills the buffer may come without its terminator; it is cut to 255 characters.
    buffer[StringCapacity - 1] = L'\0';
    text = buffer;
    return true;
}

bool HidapiDevice::indexedString(int index, std::wstring& text)
{
    wchar_t buffer[StringCapacity] = {};
    std::lock_guard lock(m_WriterMutex);
    if (hid_get_indexed_string(m_Writer, index, buffer, StringCapacity) < 0) {
        m_LastError = L"Indexed string descriptors cannot be read through hidraw";
        return false;
    }
    buffer[StringCapacity - 1] = L'\0';
    text = buffer;
    return true;
}

bool HidapiDevice::indexedStringBytes(int /*index*/, std::vector<std::uint8_t>& /*bytes*/)
{
    std::lock_guard lock(m_WriterMutex);
    m_LastError = L"Indexed string descriptors cannot be read through hidraw";
    return false;
}

std::wstring HidapiDevice::lastError() const
{
    std::lock_guard lock(m_WriterMutex);
    return m_LastError;
}

// Call with m_WriterMutex held. The text belongs to the handle and may be replaced by its next
// call, so it is copied at once.
void HidapiDevice::recordError(hid_device* handle)
{
    const wchar_t* text = hid_error(handle);
    m_LastError = text ? text : L"";
}

} // namespace platform
