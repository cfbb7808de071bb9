#include "app/HostDevices.h"

#include "simulation/HostPointer.h"
#include "simulation/HostVirtualHid.h"
#include "simulation/ReportScript.h"
#include "simulation/SimulatedTablet.h"

#include <QFile>

namespace {

const char* const kTraceVariable = "STYLORA_TRACE_OUTPUT";
const char* const kTabletVariable = SimulatedTablet::EnvironmentVariable;

} // namespace

HostDevices::Options HostDevices::Options::FromEnvironment()
{
    Options options;
    if (qEnvironmentVariable(kTraceVariable) == QLatin1String("1"))
        options.traceStream = stderr;
    options.tabletScript = qEnvironmentVariable(kTabletVariable);
    return options;
}

HostDevices::HostDevices(const Options& options, QObject* parent)
    : QObject(parent)
    , m_pDevice(std::make_unique<HostVirtualHid>())
    , m_pPointer(std::make_unique<HostPointer>(options.traceStream))
    , m_pTrace(options.traceStream)
{
    m_pDevice->setReportHandler([this](const std::uint8_t* report, std::size_t length) { OnReport(report, length); });
    if (options.tabletScript.isEmpty())
        return;
    LoadScript(options.tabletScript);
    m_pTablet = std::make_unique<SimulatedTablet>();
    m_pTablet->plug();
    m_FeedTimer.setInterval(FeedIntervalMs);
    connect(&m_FeedTimer, &QTimer::timeout, this, &HostDevices::FeedNext);
    if (reportsToFeed() > 0)
        m_FeedTimer.start();
}

HostDevices::~HostDevices()
{
    m_FeedTimer.stop();
    m_pDevice->setReportHandler(nullptr);
}

void HostDevices::LoadScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qInfo("%s: cannot read %s: %s", kTabletVariable, qPrintable(path), qPrintable(file.errorString()));
        return;
    }
    for (const ReportScript::Line& line : ReportScript::Read(file)) {
        if (line.kind == ReportScript::LineKind::Report)
            m_Reports.append(line.report);
        else if (line.kind == ReportScript::LineKind::NotHex)
            qInfo("%s: line %d of %s is not a report in hex, skipped: \"%s\"", kTabletVariable, line.number,
                  qPrintable(path), qPrintable(line.text));
    }
}

void HostDevices::FeedNext()
{
    // Reports wait until the engine opened the tablet and its reader runs.
    if (!m_pTablet || !m_pTablet->isReading())
        return;
    if (m_NextReport < m_Reports.size())
        m_pTablet->feed(m_Reports[m_NextReport++]);
    if (reportsToFeed() <= 0)
        m_FeedTimer.stop();
}

void HostDevices::OnReport(const std::uint8_t* report, std::size_t length)
{
    // The writer's thread (the pen road): no allocation here.
    if (m_pTrace) {
        char line[HostVirtualHid::MaxTraceLine + 1];
        const std::size_t used = HostVirtualHid::HexLine("vhid", report, length, line, sizeof line - 1);
        line[used] = '\n';
        std::fwrite(line, 1, used + 1, m_pTrace);
        std::fflush(m_pTrace);
    }
    m_pPointer->OnReport(report, length);
}
