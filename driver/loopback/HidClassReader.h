#pragma once

#include "driver/framework/FwRequest.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vhid {

class VirtualHidDevice;

// Stands in for the HID class driver's reading side: keeps one read request
// pending at the device and posts the next one as soon as a read completes, so
// that a writer on any thread finds a read waiting. It keeps the last
// `capacity` input reports it received (older ones are dropped and counted) and
// hands each report to an optional handler.
//
// The handler runs on the writer's thread, inside the write, without any lock
// of the reader held; the report bytes are valid only during the call.
// The device must be removed (which cancels the pending read) before the reader
// is destroyed.
class HidClassReader {
public:
    using ReportHandler = std::function<void(const uint8_t* report, size_t length)>;

    // The largest input report of the device, id byte included.
    static constexpr size_t kReadBufferLength = 65;
    static constexpr size_t kDefaultCapacity = 1024;

    explicit HidClassReader(VirtualHidDevice& device, size_t capacity = kDefaultCapacity);
    HidClassReader(const HidClassReader&) = delete;
    HidClassReader& operator=(const HidClassReader&) = delete;

    // Posts the first read; false when the device refused it.
    bool start();
    // Posts no further read; the pending one stays until the device is removed.
    void stop();
    bool isReadPending() const { return m_readPending.load(std::memory_order_acquire); }

    // The input reports received since the last call, oldest first.
    std::vector<std::vector<uint8_t>> takeReceived();
    // Reports dropped because the store was full.
    uint64_t droppedCount() const;
    void setReportHandler(ReportHandler handler);

private:
    struct StoredReport {
        uint8_t length = 0;
        std::array<uint8_t, kReadBufferLength> bytes{};
    };

    static void onReadCompleted(FwRequest& request, void* context);
    void readCompleted(FwRequest& request);
    void store(const uint8_t* report, size_t length);
    void postRead();

    VirtualHidDevice& m_device;
    FwRequest m_readRequest;
    std::array<uint8_t, kReadBufferLength> m_readBuffer{};
    std::atomic<bool> m_readPending{false};
    std::atomic<bool> m_stopped{false};

    mutable std::mutex m_mutex;
    std::vector<StoredReport> m_reports; // ring of fixed slots, allocated once
    size_t m_first = 0;
    size_t m_count = 0;
    uint64_t m_dropped = 0;
    std::shared_ptr<const ReportHandler> m_handler;
};

} // namespace vhid
