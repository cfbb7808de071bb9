#pragma once

#include "platform/HidDevice.h"

#include <mutex>
#include <string>

struct hid_device_;

namespace platform {

// A real HID interface through hidapi over hidraw.
//
// hidapi's device handle is not safe for a read and a write at the same time (both replace
// the handle's error text), so the interface is opened twice: the reading thread alone uses
// the read handle, and the writers share the write handle under a mutex. A write that the
// device does not take is bounded by the kernel's own USB time-out, which cannot be
// cancelled from here; it stalls other writes, never the reads.
// hidraw cannot read indexed string descriptors: those calls fail.
class HidapiDevice : public HidDevice {
public:
    // Null when the path cannot be opened.
    static std::shared_ptr<HidapiDevice> open(const std::string& path, std::size_t outputReportLength);

    HidapiDevice(hid_device_* reader, hid_device_* writer, std::size_t outputReportLength);
    ~HidapiDevice() override;
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    std::size_t outputReportLength() const override;
    int read(std::uint8_t* data, std::size_t length, int timeoutMs) override;
    int write(const std::uint8_t* data, std::size_t length, int timeoutMs) override;
    bool string(StringKind kind, std::wstring& text) override;
    bool indexedString(int index, std::wstring& text) override;
    bool indexedStringBytes(int index, std::vector<std::uint8_t>& bytes) override;
    std::wstring lastError() const override;

private:
    void recordError(hid_device_* handle);

    hid_device_* const m_Reader;
    hid_device_* const m_Writer;
    const std::size_t m_OutputReportLength;
    mutable std::mutex m_WriterMutex; // the write handle, the strings and the error text
    std::wstring m_LastError;
};

} // namespace platform
