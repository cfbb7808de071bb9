/*
 * Drives one HID device through overlapped reads and writes with timeouts, and reads its string
 * descriptors. open() creates the file handle, asks the driver for the report lengths and passes
 * both to the object, which owns the handle from then on. A read that times out stays pending for
 * a later read(), whereas a write that times out is cancelled before write() returns. Device calls
 * that fail after opening leave a text for lastError(). Writes are serialised by a mutex; read()
 * keeps its state in members without a lock, so only one thread at a time may call it.
 */
#include "platform/win/WinHidDevice.h"

#include "platform/win/WinText.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <hidsdi.h>
}

namespace platform {
namespace {

// A HID string descriptor holds at most 126 UTF-16 units; room for the terminator.
constexpr std::size_t kStringCapacity = 128;

struct ReportLengths {
    std::size_t input = 0;
    std::size_t output = 0;
};

// Both lengths stay 0 when the driver's data cannot be read, and the callers then use sizes of
// their own. The lengths include the report id byte: 64 bytes of payload give 65.
ReportLengths reportLengths(HANDLE file)
{
    ReportLengths lengths;
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(file, &preparsed))
        return lengths;
    HIDP_CAPS caps{};
    if (HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS) {
        lengths.input = caps.InputReportByteLength;
        lengths.output = caps.OutputReportByteLength;
    }
    HidD_FreePreparsedData(preparsed);
    return lengths;
}

} // namespace

std::shared_ptr<WinHidDevice> WinHidDevice::open(const std::string& path, std::size_t outputReportLength)
{
    HANDLE file = CreateFileW(WinText::toWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    const ReportLengths lengths = reportLengths(file);
    // The driver's output length wins; the caller's value is used only when the driver gave 0.
    auto device = std::make_shared<WinHidDevice>(file, lengths.input,
                                                 lengths.output ? lengths.output : outputReportLength);
    // The events are created in the constructor, which cannot return an error. Dropping device
    // here closes the file and whichever event exists.
    if (!device->m_ReadOverlapped.hEvent || !device->m_WriteOverlapped.hEvent)
        return nullptr;
    return device;
}

WinHidDevice::WinHidDevice(HANDLE file, std::size_t inputReportLength, std::size_t outputReportLength)
    : m_File(file)
    , m_InputReportLength(inputReportLength)
    , m_OutputReportLength(outputReportLength)
{
    // Manual-reset events, as overlapped I/O requires.
    m_ReadOverlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_WriteOverlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

WinHidDevice::~WinHidDevice()
{
    // The pending read writes into m_ReadBuffer: it must have ended before the buffer goes.
    if (m_ReadPending) {
        DWORD ignored = 0;
        // This only requests the cancellation; the waiting call below returns once the read has
        // really ended.
        CancelIoEx(m_File, &m_ReadOverlapped);
        GetOverlappedResult(m_File, &m_ReadOverlapped, &ignored, TRUE);
    }
    CloseHandle(m_File);
    if (m_ReadOverlapped.hEvent)
        CloseHandle(m_ReadOverlapped.hEvent);
    if (m_WriteOverlapped.hEvent)
        CloseHandle(m_WriteOverlapped.hEvent);
}

std::size_t WinHidDevice::outputReportLength() const
{
    return m_OutputReportLength;
}

DWORD WinHidDevice::waitTime(int timeoutMs)
{
    // A negative timeout waits without limit, and 0 only polls.
    return timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
}

// Returns the number of bytes copied, 0 when no report arrived in time or there is no room for
// one, and -1 on error.
int WinHidDevice::read(std::uint8_t* data, std::size_t length, int timeoutMs)
{
    if (!data || length == 0)
        return 0;
    if (!m_ReadPending) {
        // Sized for a whole input report rather than the caller's length, because the HID driver
        // refuses a smaller buffer. It may be resized only while no read is pending, since the
        // driver writes into it until then.
        m_ReadBuffer.assign(m_InputReportLength ? m_InputReportLength : length, 0);
        ResetEvent(m_ReadOverlapped.hEvent);
        if (!ReadFile(m_File, m_ReadBuffer.data(), static_cast<DWORD>(m_ReadBuffer.size()), nullptr,
                      &m_ReadOverlapped)) {
            const DWORD error = GetLastError();
            if (error != ERROR_IO_PENDING) {
                recordError(L"ReadFile", error);
                return -1;
            }
        }
        // Also set when the read finished at once: its event is signalled, so the wait below
        // returns immediately and the result is fetched the same way.
        m_ReadPending = true;
    }
    if (WaitForSingleObject(m_ReadOverlapped.hEvent, waitTime(timeoutMs)) == WAIT_TIMEOUT)
        return 0; // still pending: the next call collects it
    m_ReadPending = false;
    DWORD bytes = 0;
    if (!GetOverlappedResult(m_File, &m_ReadOverlapped, &bytes, FALSE)) {
        recordError(L"ReadFile", GetLastError());
        return -1;
    }
    // A report longer than the caller's buffer is cut and the rest dropped: 65 bytes read with a
    // length of 64 return 64.
    const std::size_t copied = std::min<std::size_t>(bytes, length);
    std::memcpy(data, m_ReadBuffer.data(), copied);
    return static_cast<int>(copied);
}

// Returns the caller's length, not the padded size, or -1 on failure.
int WinHidDevice::write(const std::uint8_t* data, std::size_t length, int timeoutMs)
{
    if (!data || length == 0)
        return -1;
    std::lock_guard lock(m_WriteMutex);
    // Short data is padded with zeros to a full output report, which the HID driver expects: 10
    // bytes with a report length of 65 go out as 65. Longer data is sent at its own length.
    m_WriteBuffer.assign(std::max(length, m_OutputReportLength), 0);
    std::memcpy(m_WriteBuffer.data(), data, length);
    ResetEvent(m_WriteOverlapped.hEvent);
    if (!WriteFile(m_File, m_WriteBuffer.data(), static_cast<DWORD>(m_WriteBuffer.size()), nullptr,
                   &m_WriteOverlapped)) {
        const DWORD error = GetLastError();
        if (error != ERROR_IO_PENDING) {
            recordError(L"WriteFile", error);
            return -1;
        }
    }
    DWORD bytes = 0;
    if (WaitForSingleObject(m_WriteOverlapped.hEvent, waitTime(timeoutMs)) == WAIT_TIMEOUT) {
        // Not taken in time: cancel it and wait for the cancellation (or a late completion)
        // so the buffer and OVERLAPPED are free again.
        CancelIoEx(m_File, &m_WriteOverlapped);
        // A write that completed before the cancellation took effect counts as sent.
        if (GetOverlappedResult(m_File, &m_WriteOverlapped, &bytes, TRUE) && bytes >= length)
            return static_cast<int>(length);
        recordError(L"WriteFile timed out", ERROR_TIMEOUT);
        return -1;
    }
    if (!GetOverlappedResult(m_File, &m_WriteOverlapped, &bytes, FALSE)) {
        recordError(L"WriteFile", GetLastError());
        return -1;
    }
    // The caller's bytes are out when the whole (padded) report is.
    return bytes >= length ? static_cast<int>(length) : -1;
}

// An index of 0 or more takes precedence and kind is then ignored; string() passes -1 to select by
// kind.
bool WinHidDevice::queryString(StringKind kind, int index, std::vector<wchar_t>& buffer)
{
    buffer.assign(kStringCapacity, L'\0');
    // The last unit is withheld from the driver and stays zero, leaving 127 units or 254 bytes.
    const auto bytes = static_cast<ULONG>((buffer.size() - 1) * sizeof(wchar_t));
    BOOLEAN ok = FALSE;
    const wchar_t* what = L"HidD_GetIndexedString";
    if (index >= 0) {
        ok = HidD_GetIndexedString(m_File, static_cast<ULONG>(index), buffer.data(), bytes);
    } else if (kind == StringKind::Manufacturer) {
        what = L"HidD_GetManufacturerString";
        ok = HidD_GetManufacturerString(m_File, buffer.data(), bytes);
    } else if (kind == StringKind::Product) {
        what = L"HidD_GetProductString";
        ok = HidD_GetProductString(m_File, buffer.data(), bytes);
    } else {
        what = L"HidD_GetSerialNumberString";
        ok = HidD_GetSerialNumberString(m_File, buffer.data(), bytes);
    }
    if (!ok) {
        recordError(what, GetLastError());
        return false;
    }
    return true;
}

bool WinHidDevice::string(StringKind kind, std::wstring& text)
{
    std::vector<wchar_t> buffer;
    if (!queryString(kind, -1, buffer))
        return false;
    text = buffer.data(); // the last unit is always the terminator
    return true;
}

bool WinHidDevice::indexedString(int index, std::wstring& text)
{
    std::vector<wchar_t> buffer;
    if (index < 0 || !queryString(StringKind::Product, index, buffer))
        return false;
    // The copy ends at the first zero unit; indexedStringBytes() keeps what lies behind it.
    text = buffer.data();
    return true;
}

bool WinHidDevice::indexedStringBytes(int index, std::vector<std::uint8_t>& bytes)
{
    std::vector<wchar_t> buffer;
    if (index < 0 || !queryString(StringKind::Product, index, buffer))
        return false;
    // The descriptor's length is not returned: the payload runs to the last non-zero unit
    // (records may hold zero units inside).
    std::size_t units = buffer.size();
    // Units 5, 0, 7, 0, 0 give three units, so 6 bytes: the inner zero stays and the trailing ones
    // go.
    while (units > 0 && buffer[units - 1] == L'\0')
        --units;
    bytes.resize(units * sizeof(wchar_t));
    std::memcpy(bytes.data(), buffer.data(), bytes.size());
    return true;
}

// Returns a copy made under the lock. A later success does not clear the text, so it is meaningful
// only after a call that failed.
std::wstring WinHidDevice::lastError() const
{
    std::lock_guard lock(m_ErrorMutex);
    return m_LastError;
}

void WinHidDevice::recordError(const wchar_t* what, DWORD code)
{
    // The text is built before locking, so the mutex is held only for the move.
    std::wstring text = std::wstring(what) + L": " + WinText::toWide(WinText::errorText(code));
    std::lock_guard lock(m_ErrorMutex);
    m_LastError = std::move(text);
}

} // namespace platform
