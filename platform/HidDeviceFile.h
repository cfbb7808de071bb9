#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// An open HID device interface written with whole output reports (CreateFile/WriteFile).
//
// Where there are no device files (the host) paths lead to simulated devices: a test
// attaches a sink to a path, and every write on a file opened on that path hands the
// bytes to the sink (for example the virtual HID driver's loopback). Tests may switch the
// simulation on everywhere. write() does not allocate.
class HidDeviceFile {
public:
    // Receives one written report; returns whether the write succeeded.
    using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    HidDeviceFile();
    ~HidDeviceFile();
    HidDeviceFile(HidDeviceFile&& other) noexcept;
    HidDeviceFile& operator=(HidDeviceFile&& other) noexcept;
    HidDeviceFile(const HidDeviceFile&) = delete;
    HidDeviceFile& operator=(const HidDeviceFile&) = delete;

    // Opens an existing device for reading and writing, shared for reading and writing,
    // not inherited by child processes. Invalid on failure, with errorCode() set.
    static HidDeviceFile open(std::string_view path);

    bool isValid() const;
    // The system's error number of a failed open (GetLastError), 0 otherwise.
    std::uint32_t errorCode() const;
    // One synchronous write of size bytes; false when it failed or the file is invalid.
    bool write(const void* data, std::size_t size);
    void close();

    // A device file of the host's own at path (the virtual HID device's loopback): opening
    // the path while files are simulated gives a file that writes into sink. detach removes it;
    // files already open keep their sink.
    static void attach(std::string_view path, Sink sink);
    static void detach(std::string_view path);

    static void setSimulatedForTesting(bool on);
    static bool isSimulated();
    // Puts a simulated device at path; a non-zero openError makes opening it fail with
    // that error number. Simulated paths without a device fail with 2 (file not found).
    static void attachForTesting(std::string_view path, Sink sink, std::uint32_t openError = 0);
    static void detachAllForTesting();

    struct Impl;

private:
    explicit HidDeviceFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace platform
