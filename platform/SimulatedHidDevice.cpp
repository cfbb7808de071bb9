/*
 * Plays a HID device from memory, with one mutex guarding all state but the fixed report length. A
 * write is judged by decideWrite(), recorded, and then passed to the reply handler, whose answers
 * enter the queue that read() drains. Waits and the handler run with the mutex released, so other
 * threads can script the device meanwhile. Failed writes and string lookups leave a text for
 * lastError(); failed reads and opens do not.
 */
#include "platform/SimulatedHidDevice.h"

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace platform {

SimulatedHidDevice::SimulatedHidDevice(std::size_t outputReportLength)
    : m_OutputReportLength(outputReportLength)
{
}

void SimulatedHidDevice::setString(StringKind kind, const std::wstring& text)
{
    std::lock_guard lock(m_Mutex);
    m_Strings[kind] = text;
}

void SimulatedHidDevice::setIndexedString(int index, const std::wstring& text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        // Only the low 16 bits of each character are stored, low byte first: U+20AC becomes the
        // bytes AC 20.
        const auto unit = static_cast<std::uint32_t>(c);
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    setIndexedStringBytes(index, bytes);
}

void SimulatedHidDevice::setIndexedStringBytes(int index, const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard lock(m_Mutex);
    m_IndexedStrings[index] = bytes;
}

void SimulatedHidDevice::queueInputReport(const std::vector<std::uint8_t>& report)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Input.push_back(report);
    }
    m_InputArrived.notify_all();
}

std::size_t SimulatedHidDevice::queuedInputReports() const
{
    std::lock_guard lock(m_Mutex);
    return m_Input.size();
}

void SimulatedHidDevice::failNextOpens(int count)
{
    std::lock_guard lock(m_Mutex);
    // A new count replaces what is left of the old one rather than adding to it, and a negative
    // count means none.
    m_FailingOpens = std::max(0, count);
}

void SimulatedHidDevice::stallNextWrites(int count)
{
    std::lock_guard lock(m_Mutex);
    m_StallingWrites = std::max(0, count);
}

void SimulatedHidDevice::refuseNextWrites(int count)
{
    std::lock_guard lock(m_Mutex);
    m_RefusedWrites = std::max(0, count);
}

void SimulatedHidDevice::setRemoved(bool removed)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Removed = removed;
    }
    // Wakes a read waiting on the condition, so that it fails at once instead of after its
    // time-out.
    m_InputArrived.notify_all();
}

bool SimulatedHidDevice::isRemoved() const
{
    std::lock_guard lock(m_Mutex);
    return m_Removed;
}

void SimulatedHidDevice::setReplyHandler(ReplyHandler handler)
{
    std::lock_guard lock(m_Mutex);
    m_ReplyHandler = std::move(handler);
}

void SimulatedHidDevice::setIdleRead(IdleRead mode)
{
    std::lock_guard lock(m_Mutex);
    m_IdleRead = mode;
}

std::vector<SimulatedHidDevice::WrittenReport> SimulatedHidDevice::writtenReports() const
{
    std::lock_guard lock(m_Mutex);
    return m_Written;
}

void SimulatedHidDevice::clearWrittenReports()
{
    std::lock_guard lock(m_Mutex);
    m_Written.clear();
}

int SimulatedHidDevice::readCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_ReadCalls;
}

int SimulatedHidDevice::lastReadTimeout() const
{
    std::lock_guard lock(m_Mutex);
    return m_LastReadTimeout;
}

int SimulatedHidDevice::openCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_OpenCalls;
}

int SimulatedHidDevice::writeCalls() const
{
    std::lock_guard lock(m_Mutex);
    return m_WriteCalls;
}

bool SimulatedHidDevice::acceptOpen()
{
    std::lock_guard lock(m_Mutex);
    ++m_OpenCalls;
    // Checked before the scripted failures, so opens of a removed device do not use them up.
    if (m_Removed)
        return false;
    if (m_FailingOpens > 0) {
        --m_FailingOpens;
        return false;
    }
    return true;
}

std::size_t SimulatedHidDevice::outputReportLength() const
{
    return m_OutputReportLength;
}

int SimulatedHidDevice::read(std::uint8_t* data, std::size_t length, int timeoutMs)
{
    // A negative time-out counts as 0: the read polls and never waits without limit.
    const int timeout = std::max(0, timeoutMs);
    std::unique_lock lock(m_Mutex);
    ++m_ReadCalls;
    m_LastReadTimeout = timeout;
    if (m_Removed)
        return -1;
    if (m_Input.empty() && timeout > 0) {
        if (m_IdleRead == IdleRead::ClockPause && Clock::isRecordingPauses()) {
            // Released for the sleep, so that other threads can queue reports or remove the device
            // meanwhile.
            lock.unlock();
            Clock::sleepMs(static_cast<std::uint32_t>(timeout));
            lock.lock();
        } else {
            // The predicate guards against spurious wake-ups and is tested under the lock, so a
            // report queued just before the wait is not missed.
            m_InputArrived.wait_for(lock, std::chrono::milliseconds(timeout),
                                    [this] { return m_Removed || !m_Input.empty(); });
        }
    }
    // The lock was free during the wait, so the state may have changed; removal wins over reports
    // still queued.
    if (m_Removed)
        return -1;
    return copyNextReport(data, length);
}

// The caller holds m_Mutex. One call takes one whole report off the queue, even if it does not
// fit: a 64-byte report read into 32 bytes returns 32, and the other 32 are lost. An empty queue
// and an empty report both give 0.
int SimulatedHidDevice::copyNextReport(std::uint8_t* data, std::size_t length)
{
    if (m_Input.empty())
        return 0;
    const std::vector<std::uint8_t> report = std::move(m_Input.front());
    m_Input.pop_front();
    const std::size_t n = std::min(length, report.size());
    if (n > 0)
        std::memcpy(data, report.data(), n);
    return static_cast<int>(n);
}

// The caller holds m_Mutex. The order of the checks matters: a removed device or a wrong length
// leaves both counters alone, and refusals are used up before stalls. With one of each pending,
// the first write of the right length is refused, the second stalls and the third is taken.
SimulatedHidDevice::WriteFate SimulatedHidDevice::decideWrite(std::size_t length)
{
    if (m_Removed)
        return WriteFate::Removed;
    if (length != m_OutputReportLength)
        return WriteFate::BadLength;
    if (m_RefusedWrites > 0) {
        --m_RefusedWrites;
        return WriteFate::Refused;
    }
    if (m_StallingWrites > 0) {
        --m_StallingWrites;
        return WriteFate::Stalled;
    }
    return WriteFate::Taken;
}

int SimulatedHidDevice::write(const std::uint8_t* data, std::size_t length, int timeoutMs)
{
    std::unique_lock lock(m_Mutex);
    ++m_WriteCalls;
    switch (decideWrite(length)) {
    case WriteFate::Removed:
        fail(L"The device is not connected.");
        return -1;
    case WriteFate::BadLength:
        fail(L"The supplied user buffer is not valid for the requested operation.");
        return -1;
    case WriteFate::Refused:
        fail(L"The request is not supported.");
        return -1;
    case WriteFate::Stalled:
        // Not taken: wait out the time-out (without blocking reads and other writes), then
        // the write counts as cancelled.
        lock.unlock();
        Clock::sleepMs(static_cast<std::uint32_t>(std::max(0, timeoutMs)));
        // Taken again because fail() changes m_LastError, which lastError() reads under the lock.
        lock.lock();
        fail(L"This operation returned because the timeout period expired.");
        return -1;
    case WriteFate::Taken:
        break;
    }
    std::vector<std::uint8_t> bytes(data, data + length);
    // Recorded before the handler runs, so the handler already finds this report in
    // writtenReports().
    m_Written.push_back({bytes, Clock::tickCount64()});
    // Copied under the lock, so setReplyHandler() can replace the member while this call is still
    // using the old handler.
    const ReplyHandler handler = m_ReplyHandler;
    lock.unlock();
    // The handler runs unlocked, so that it may look at the device.
    if (handler) {
        // queueInputReport() locks m_Mutex itself, which would deadlock if it were still held
        // here. The replies are queued in order before write() returns.
        for (const auto& reply : handler(bytes))
            queueInputReport(reply);
    }
    return static_cast<int>(length);
}

bool SimulatedHidDevice::string(StringKind kind, std::wstring& text)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_Strings.find(kind);
    // A removed device answers like one without the string, and text keeps its old value on
    // failure.
    if (m_Removed || it == m_Strings.end()) {
        fail(L"The parameter is incorrect.");
        return false;
    }
    text = it->second;
    return true;
}

bool SimulatedHidDevice::indexedString(int index, std::wstring& text)
{
    std::vector<std::uint8_t> bytes;
    if (!indexedStringBytes(index, bytes))
        return false;
    text.clear();
    // Joins two bytes per character, low byte first: 41 00 gives 0x0041. An odd last byte is
    // ignored, so 5 bytes give 2 characters.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8)));
    return true;
}

bool SimulatedHidDevice::indexedStringBytes(int index, std::vector<std::uint8_t>& bytes)
{
    std::lock_guard lock(m_Mutex);
    const auto it = m_IndexedStrings.find(index);
    if (m_Removed || it == m_IndexedStrings.end()) {
        fail(L"The parameter is incorrect.");
        return false;
    }
    bytes = it->second;
    return true;
}

std::wstring SimulatedHidDevice::lastError() const
{
    std::lock_guard lock(m_Mutex);
    return m_LastError;
}

// The caller holds m_Mutex. Success does not clear the text, so lastError() tells something about
// a call only after that call has failed.
void SimulatedHidDevice::fail(const wchar_t* text)
{
    // Ended by a line break, as the system's message texts are.
    m_LastError = std::wstring(text) + L"\r\n";
}

} // namespace platform
