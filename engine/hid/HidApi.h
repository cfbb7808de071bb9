#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class HidDevice;
}

// The engine's HID access layer: hidapi's interface and return conventions, in a namespace
// of its own so that it never meets the symbols of the hidapi library. Differences from the
// library that the engine relies on:
//   - a read waits at most 100 ms (hid_read), starts afresh on every call and never returns
//     a negative value: a time-out or a removed device gives 0 after the time-out
//     (hid_read_timeout keeps the library's convention: -1 at once for a device that cannot
//     be read, so that a reader can end);
//   - a write always sends the whole output report (zero-padded, cut to its length) and
//     gives -1 when the device does not take it within 500 ms;
//   - indexed string descriptors can be read as raw bytes (hid_get_indexed_string2).
// Devices registered on the simulated HID bus open like real ones.
namespace shid {

struct hid_device {
    std::shared_ptr<platform::HidDevice> device;
    bool blocking = true;
    std::size_t output_report_length = 0;
    mutable std::mutex error_mutex; // writes fail from several threads
    std::wstring last_error;
};

// The output report length of the supported devices, used where the system cannot tell it.
inline constexpr std::size_t DefaultOutputReportLength = 32;
inline constexpr int ReadTimeoutMs = 100;
inline constexpr int WriteTimeoutMs = 500;

// 0; -1 while a test has made it fail (setInitFailureForTesting).
int hid_init();
int hid_exit();
void setInitFailureForTesting(bool fail);

// Opens path for reading and writing; a failed open is tried exactly once more.
hid_device* hid_open_path(const char* path);
void hid_close(hid_device* dev);

int hid_set_nonblocking(hid_device* dev, int nonblock);
int hid_read(hid_device* dev, unsigned char* data, std::size_t length);
int hid_read_timeout(hid_device* dev, unsigned char* data, std::size_t length, int milliseconds);
int hid_write(hid_device* dev, const unsigned char* data, std::size_t length);

// Strings into a buffer of maxlen wide characters, always NUL-terminated. 0 or -1.
int hid_get_manufacturer_string(hid_device* dev, wchar_t* string, std::size_t maxlen);
int hid_get_product_string(hid_device* dev, wchar_t* string, std::size_t maxlen);
int hid_get_serial_number_string(hid_device* dev, wchar_t* string, std::size_t maxlen);
int hid_get_indexed_string(hid_device* dev, int string_index, wchar_t* string, std::size_t maxlen);
// The indexed string descriptor's raw bytes, at most length bytes. 0 or -1; on failure the
// buffer is left as it was.
int hid_get_indexed_string2(hid_device* dev, int string_index, void* buffer, std::size_t length);

// The device's last error text (a copy), or "Success" when it has none.
std::wstring hid_error(hid_device* dev);

} // namespace shid
