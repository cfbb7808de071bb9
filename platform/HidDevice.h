#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One opened HID interface. Reads come from one thread while other threads write; every
// implementation allows a read and writes at the same time.
class HidDevice {
public:
    enum class StringKind { Manufacturer, Product, SerialNumber };

    virtual ~HidDevice() = default;

    // Opens the HID interface at path: a device registered on the simulated HID bus, else
    // the system's device (SystemHidDevice). outputReportLength is used by back ends that
    // cannot learn it from the device. Null when the path cannot be opened.
    static std::shared_ptr<HidDevice> open(const std::string& path, std::size_t outputReportLength);

    // The length of every output report, report id included.
    virtual std::size_t outputReportLength() const = 0;

    // Reads one input report, report id first, waiting at most timeoutMs. Returns the bytes
    // copied into data (at most length), 0 when nothing came in time, and -1 at once when the
    // device cannot be read at all (removed).
    virtual int read(std::uint8_t* data, std::size_t length, int timeoutMs) = 0;

    // Writes one whole output report and waits at most timeoutMs for it to be taken.
    // Returns the bytes written or -1; never returns while the write is still outstanding.
    virtual int write(const std::uint8_t* data, std::size_t length, int timeoutMs) = 0;

    // String descriptors. false when the device has none or cannot be asked.
    virtual bool string(StringKind kind, std::wstring& text) = 0;
    virtual bool indexedString(int index, std::wstring& text) = 0;
    // The indexed string descriptor's payload as raw bytes (the devices keep byte records in
    // some of them).
    virtual bool indexedStringBytes(int index, std::vector<std::uint8_t>& bytes) = 0;

    // Text of the last failure, empty when none.
    virtual std::wstring lastError() const = 0;
};

} // namespace platform
