#pragma once

// The output end of the pen road on the host: CPentabletDriver writes into the virtual HID
// device the program has on the host (HostVirtualHid: the driver's loopback), the Wintab map
// is read back as another process would, and injected input is recorded.
//
// lines() gives what came out in the order it came out, one text line per item:
//   "vhid 05 31 ..."    an inner input report the virtual device delivered to its reader
//   "wintab 00 00 ..."  a Wintab packet written into the map (64 bytes; the time field is
//                       printed as zeros, as it follows the clock)
//   "input 00 00 ..."   an injected input record (40 bytes)
// all in lower-case hex. Packets and input records are collected when the next inner report
// arrives and by lines(); a packet or record therefore comes before the pointer report that
// followed it.

#include "engine/output/PenOutData.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class HostVirtualHid;
struct WINTABMAP;

class VirtualOutput {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Called on the writer's thread for each inner report (valid during the call only).
    using ReportObserver = std::function<void(const std::uint8_t* report, std::size_t length)>;

    // Switches the platform's output stand-ins to simulation, attaches the loopback and runs
    // CPentabletDriver::Init(). keepLines false: only counts and the observer, no text.
    explicit VirtualOutput(bool keepLines = true);
    ~VirtualOutput();
    VirtualOutput(const VirtualOutput&) = delete;
    VirtualOutput& operator=(const VirtualOutput&) = delete;

    bool isOpen() const;

    // Puts an application window in the foreground (simulated desktop).
    void setForegroundWindow(std::uint64_t window, std::uint32_t processId, const char* className);
    // Opens a Wintab context of a process in a slot, as the Wintab library would.
    void openWintabContext(int slot, std::uint32_t processId, std::uint32_t options,
                           std::uint64_t window);

    // Everything that came out since the last call, in order.
    QStringList takeLines();
    // The inner reports since the last call.
    std::vector<Bytes> takeReports();
    std::uint64_t reportCount() const { return m_ReportCount.load(std::memory_order_acquire); }
    void setReportObserver(ReportObserver observer);

    // HostVirtualHid::HexLine.
    static QString hexLine(const char* kind, const std::uint8_t* bytes, std::size_t length);

private:
    void onReport(const std::uint8_t* report, std::size_t length);
    void collectSideChannelsLocked();

    std::unique_ptr<HostVirtualHid> m_pDevice;
    const bool m_bKeepLines;
    std::mutex m_Mutex;
    QStringList m_Lines;
    std::vector<Bytes> m_Reports;
    std::uint32_t m_SeenPackets = 0;
    std::size_t m_SeenInputs = 0;
    WINTABMAP* m_pMap = nullptr;
    struct MapView;
    std::unique_ptr<MapView> m_pMapView;
    std::atomic<std::uint64_t> m_ReportCount{0};
    std::shared_ptr<ReportObserver> m_pObserver;
};
