#pragma once

#include "platform/HidDevice.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A scripted HID interface for tests: input reports are queued by the test, every written
// report is recorded with its time (Clock::tickCount64), and knobs make opens fail, writes
// stall or be refused, and the device disappear. Register it on the SimulatedHidBus under a
// path so that the engine opens it like a real device. All functions are thread-safe.
//
// Waiting follows the platform Clock: while the Clock records pauses, an idle read and a
// stalled write record their time-out as a pause and return at once; otherwise an idle read
// waits on a condition (a queued report wakes it) and a stalled write sleeps its time-out.
// A test that records the pauses of other code while a reader thread runs over this device
// sets IdleRead::RealWait, so that the reader neither spins nor adds pauses.
class SimulatedHidDevice : public HidDevice {
public:
    enum class IdleRead {
        ClockPause, // recording Clock: the time-out is a recorded pause (the default)
        RealWait,   // always wait on the condition in real time; the Clock is not touched
    };

    struct WrittenReport {
        std::vector<std::uint8_t> bytes;
        std::uint64_t time; // Clock::tickCount64() when the write was taken
    };
    // Answers a written report with input reports to queue (e.g. a reply to a command). It
    // runs on the writing thread, outside the device's lock.
    using ReplyHandler = std::function<std::vector<std::vector<std::uint8_t>>(const std::vector<std::uint8_t>&)>;

    explicit SimulatedHidDevice(std::size_t outputReportLength = 32);

    // Identity.
    void setString(StringKind kind, const std::wstring& text);
    // Stores the text as the descriptor's UTF-16LE payload.
    void setIndexedString(int index, const std::wstring& text);
    // Stores a raw payload; read as text it gives one character per two bytes (UTF-16LE).
    void setIndexedStringBytes(int index, const std::vector<std::uint8_t>& bytes);

    // Input.
    void queueInputReport(const std::vector<std::uint8_t>& report);
    std::size_t queuedInputReports() const;

    // Knobs.
    void failNextOpens(int count);
    void stallNextWrites(int count);  // the write is not taken and runs into its time-out
    void refuseNextWrites(int count); // the write fails at once
    void setRemoved(bool removed);    // reads and writes fail, opens fail
    bool isRemoved() const;
    void setReplyHandler(ReplyHandler handler);
    void setIdleRead(IdleRead mode);

    // Records.
    std::vector<WrittenReport> writtenReports() const;
    void clearWrittenReports();
    int readCalls() const;        // reads started so far
    int lastReadTimeout() const;  // the time-out of the last read, in ms
    int openCalls() const;        // open attempts so far, failed ones included
    int writeCalls() const;       // writes started so far, failed and running ones included

    // Called by the bus for each open attempt: false when this attempt is to fail.
    bool acceptOpen();

    // HidDevice
    std::size_t outputReportLength() const override;
    int read(std::uint8_t* data, std::size_t length, int timeoutMs) override;
    int write(const std::uint8_t* data, std::size_t length, int timeoutMs) override;
    bool string(StringKind kind, std::wstring& text) override;
    bool indexedString(int index, std::wstring& text) override;
    bool indexedStringBytes(int index, std::vector<std::uint8_t>& bytes) override;
    std::wstring lastError() const override;

private:
    enum class WriteFate { Taken, Refused, Stalled, Removed, BadLength };

    WriteFate decideWrite(std::size_t length);
    int copyNextReport(std::uint8_t* data, std::size_t length);
    void fail(const wchar_t* text);

    const std::size_t m_OutputReportLength;
    mutable std::mutex m_Mutex;
    std::condition_variable m_InputArrived;
    std::deque<std::vector<std::uint8_t>> m_Input;
    std::vector<WrittenReport> m_Written;
    std::map<StringKind, std::wstring> m_Strings;
    std::map<int, std::vector<std::uint8_t>> m_IndexedStrings;
    ReplyHandler m_ReplyHandler;
    std::wstring m_LastError;
    int m_FailingOpens = 0;
    int m_StallingWrites = 0;
    int m_RefusedWrites = 0;
    int m_ReadCalls = 0;
    int m_LastReadTimeout = 0;
    int m_OpenCalls = 0;
    int m_WriteCalls = 0;
    bool m_Removed = false;
    IdleRead m_IdleRead = IdleRead::ClockPause;
};

} // namespace platform
