/*
 * Stands in for the system side of the output and turns what the driver sends into text lines.
 * Reports arrive through the virtual HID device's handler, while injected input and Wintab packets
 * are polled from the recorder and the shared map. Both are polled just before a report is stored
 * and again in takeLines(), which keeps the three kinds in one sequence. A mutex guards the
 * collected data, as reports may come in on an engine thread while a test reads. The constructor
 * switches process-wide platform services to simulation, so only one instance should exist at a
 * time.
 */
#include "tests/penroad/VirtualOutput.h"

#include "engine/output/CPentabletDriver.h"
#include "engine/output/WintabLayout.h"
#include "engine/output/WintabSharedMemory.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/InputInjector.h"
#include "platform/Launcher.h"
#include "platform/SharedMemory.h"
#include "platform/WindowSystem.h"
#include "simulation/HostVirtualHid.h"

#include <cstring>

// Owns the mapping that m_pMap points into, so it must live as long as that pointer is used.
struct VirtualOutput::MapView {
    platform::SharedMemory memory;
};

// The order matters: leftovers of an earlier instance are cleared and simulation is switched on
// before the device is created, and the device and its handler exist before the driver's Init()
// looks for them.
VirtualOutput::VirtualOutput(bool keepLines)
    : m_bKeepLines(keepLines)
    , m_pMapView(std::make_unique<MapView>())
{
    CPentabletDriver::ResetForTesting();
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    platform::InputInjector::setRecordingForTesting(true);
    platform::InputInjector::clearRecordedInputs();
    // Run-application functions are recorded, never started.
    platform::Launcher::setRecordingForTesting(true);
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::HidEnumerator::clearInjectedFailures();
    platform::HidDeviceFile::setSimulatedForTesting(true);
    platform::HidDeviceFile::detachAllForTesting();

    m_pDevice = std::make_unique<HostVirtualHid>();
    m_pDevice->setReportHandler([this](const std::uint8_t* report, std::size_t length) { onReport(report, length); });

    // A map of this process's own: test processes of other build trees may run beside it.
    WintabSharedMemory::UseProcessMapForTesting();
    CPentabletDriver::Init();
    m_pMapView->memory = platform::SharedMemory::open(WintabSharedMemory::MapName(), sizeof(WINTABMAP));
    if (m_pMapView->memory.isValid()) {
        m_pMap = static_cast<WINTABMAP*>(m_pMapView->memory.data());
        // Starting at the current counter leaves out packets that were written before this object
        // existed. If the map did not open, m_pMap is not set and the Wintab parts are skipped.
        m_SeenPackets = m_pMap->packetCounter;
    }
}

VirtualOutput::~VirtualOutput()
{
    // The handler captures this object, so it is removed before any member goes away. The driver
    // is then reset while its device still exists.
    m_pDevice->setReportHandler(nullptr);
    m_pMap = nullptr;
    m_pMapView.reset();
    CPentabletDriver::ResetForTesting();
    m_pDevice.reset();
    platform::HidDeviceFile::detachAllForTesting();
}

bool VirtualOutput::isOpen() const
{
    return CPentabletDriver::IsVisualHidOpen() && m_pDevice->isOpen();
}

void VirtualOutput::setForegroundWindow(std::uint64_t window, std::uint32_t processId, const char* className)
{
    platform::WindowSystem::addWindowForTesting(window, processId, className);
    platform::WindowSystem::setForegroundWindowForTesting(window);
}

// Fills a context directly in the shared map, as an application opening one would. A slot outside
// the table, or a missing map, is ignored.
void VirtualOutput::openWintabContext(int slot, std::uint32_t processId, std::uint32_t options,
                                      std::uint64_t window)
{
    if (!m_pMap || slot < 0 || slot >= int(kWintabContextCount))
        return;
    WINTABCONTEXT& context = m_pMap->contexts[slot];
    context.inUse = 1;
    context.enabled = 1;
    context.wide = 0;
    context.window = window;
    context.processId = processId;
    // The options sit at a byte offset within the context, so they are copied as raw bytes.
    std::memcpy(reinterpret_cast<std::uint8_t*>(&context) + kWintabOptionsOffsetA, &options, sizeof options);
}

// The observer is held by a shared pointer, so a call already under way on another thread keeps
// the old one alive after it is replaced. Such a call can therefore still finish after this
// returns. An empty function removes the observer.
void VirtualOutput::setReportObserver(ReportObserver observer)
{
    auto shared = observer ? std::make_shared<ReportObserver>(std::move(observer)) : nullptr;
    std::lock_guard lock(m_Mutex);
    m_pObserver = std::move(shared);
}

QString VirtualOutput::hexLine(const char* kind, const std::uint8_t* bytes, std::size_t length)
{
    return HostVirtualHid::HexLine(kind, bytes, length);
}

void VirtualOutput::onReport(const std::uint8_t* report, std::size_t length)
{
    std::shared_ptr<ReportObserver> observer;
    {
        std::lock_guard lock(m_Mutex);
        observer = m_pObserver;
        if (m_bKeepLines) {
            // Input and packets produced before this report are collected first, so their lines
            // precede it.
            collectSideChannelsLocked();
            m_Lines.append(hexLine("vhid", report, length));
            m_Reports.emplace_back(report, report + length);
        }
    }
    m_ReportCount.fetch_add(1, std::memory_order_acq_rel);
    // Called without the mutex, so an observer may itself call takeLines() or setReportObserver()
    // without blocking on it.
    if (observer)
        (*observer)(report, length);
}

// The caller must hold m_Mutex. Both sources keep their entries, so m_SeenInputs and m_SeenPackets
// remember how far they have been read.
void VirtualOutput::collectSideChannelsLocked()
{
    if (platform::InputInjector::recordedCount() > m_SeenInputs) {
        const std::vector<platform::InputRecord> inputs = platform::InputInjector::recordedInputs();
        for (std::size_t i = m_SeenInputs; i < inputs.size(); ++i)
            m_Lines.append(hexLine("input", reinterpret_cast<const std::uint8_t*>(&inputs[i]), sizeof(inputs[i])));
        m_SeenInputs = inputs.size();
    }
    if (m_pMap) {
        const std::uint32_t counter = m_pMap->packetCounter;
        // Only the last ring's worth of packets can still be read.
        if (counter - m_SeenPackets > kWintabRingSize)
            m_SeenPackets = counter - std::uint32_t(kWintabRingSize);
        for (; m_SeenPackets != counter; ++m_SeenPackets) {
            WINTABPACKET packet = m_pMap->ring[m_SeenPackets % kWintabRingSize].packet;
            // The time differs between runs and would spoil comparison with stored lines; only the
            // local copy is changed, not the ring.
            packet.time = 0;
            m_Lines.append(hexLine("wintab", reinterpret_cast<const std::uint8_t*>(&packet), sizeof(packet)));
        }
    }
}

// Collects once more, because input or packets that came after the last report have not been
// picked up yet. With keepLines off there are no report lines, but input and packets still appear
// here.
QStringList VirtualOutput::takeLines()
{
    std::lock_guard lock(m_Mutex);
    collectSideChannelsLocked();
    QStringList lines;
    lines.swap(m_Lines);
    return lines;
}

// Independent of takeLines(): the same report can be taken once as a line and once as bytes. Stays
// empty when keepLines is off.
std::vector<VirtualOutput::Bytes> VirtualOutput::takeReports()
{
    std::lock_guard lock(m_Mutex);
    std::vector<Bytes> reports;
    reports.swap(m_Reports);
    return reports;
}
