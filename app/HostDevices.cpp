/*
 * Connects the host's virtual HID device to its pointer: a report written to the device arrives in
 * OnReport, is traced as a hex line when a stream is set, and then goes on to the pointer.
 */
#include "app/HostDevices.h"

#include "simulation/HostPointer.h"
#include "simulation/HostVirtualHid.h"
#include "simulation/SimulatedDevices.h"

#include <QString>

namespace {

const char* const kTraceVariable = "STYLORA_TRACE_OUTPUT";

} // namespace

HostDevices::Options HostDevices::Options::FromEnvironment()
{
    Options options;
    if (qEnvironmentVariable(kTraceVariable) == QLatin1String("1"))
        options.traceStream = stderr;
    options.simulatedDevices = true;
    return options;
}

HostDevices::HostDevices(const Options& options, QObject* parent)
    : QObject(parent)
    , m_pDevice(std::make_unique<HostVirtualHid>())
    , m_pPointer(std::make_unique<HostPointer>(options.traceStream))
    , m_pTrace(options.traceStream)
{
    m_pDevice->setReportHandler([this](const std::uint8_t* report, std::size_t length) { OnReport(report, length); });
    if (options.simulatedDevices)
        m_pSimulated = SimulatedDevices::FromEnvironment();
}

HostDevices::~HostDevices()
{
    // The handler captures this object, so it is taken off before the members it uses are
    // destroyed.
    m_pDevice->setReportHandler(nullptr);
}

void HostDevices::OnReport(const std::uint8_t* report, std::size_t length)
{
    // The writer's thread (the pen road): no allocation here.
    if (m_pTrace) {
        char line[HostVirtualHid::MaxTraceLine + 1];
        // One byte of the buffer is held back for the newline, which replaces the terminator;
        // fwrite goes by length and needs none.
        const std::size_t used = HostVirtualHid::HexLine("vhid", report, length, line, sizeof line - 1);
        line[used] = '\n';
        std::fwrite(line, 1, used + 1, m_pTrace);
        std::fflush(m_pTrace);
    }
    m_pPointer->OnReport(report, length);
}
