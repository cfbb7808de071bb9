#pragma once

#include "platform/HidDevice.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// A HID interface opened through its device path with overlapped I/O.
//
// One thread reads while others write: the read has its own OVERLAPPED and buffer, the
// writes share theirs under a mutex. A read that times out stays pending and delivers its
// report to the next read, so no input report is lost to a time-out. A write that times
// out is cancelled and its completion awaited before write() returns. Reports shorter
// than the device's output report length are padded with zeros, as the HID class driver
// takes only whole reports.
class WinHidDevice : public HidDevice {
public:
    // Null when the path cannot be opened for reading and writing. The report lengths come
    // from the device's capabilities; outputReportLength is used when it has none.
    static std::shared_ptr<WinHidDevice> open(const std::string& path, std::size_t outputReportLength);

    WinHidDevice(HANDLE file, std::size_t inputReportLength, std::size_t outputReportLength);
    ~WinHidDevice() override;
    WinHidDevice(const WinHidDevice&) = delete;
    WinHidDevice& operator=(const WinHidDevice&) = delete;

    std::size_t outputReportLength() const override;
    int read(std::uint8_t* data, std::size_t length, int timeoutMs) override;
    int write(const std::uint8_t* data, std::size_t length, int timeoutMs) override;
    bool string(StringKind kind, std::wstring& text) override;
    bool indexedString(int index, std::wstring& text) override;
    bool indexedStringBytes(int index, std::vector<std::uint8_t>& bytes) override;
    std::wstring lastError() const override;

private:
    bool queryString(StringKind kind, int index, std::vector<wchar_t>& buffer);
    void recordError(const wchar_t* what, DWORD code);
    static DWORD waitTime(int timeoutMs);

    const HANDLE m_File;
    const std::size_t m_InputReportLength; // 0: unknown, the caller's length is used
    const std::size_t m_OutputReportLength;

    // The reading thread's state.
    OVERLAPPED m_ReadOverlapped{};
    std::vector<std::uint8_t> m_ReadBuffer;
    bool m_ReadPending = false;

    std::mutex m_WriteMutex; // the write state
    OVERLAPPED m_WriteOverlapped{};
    std::vector<std::uint8_t> m_WriteBuffer;

    mutable std::mutex m_ErrorMutex; // the error text
    std::wstring m_LastError;
};

} // namespace platform
