#include "app/HostDevices.h"

#include "engine/devices/ScreenTables.h"
#include "simulation/HidClassPointer.h"
#include "simulation/HostVirtualHid.h"
#include "simulation/ReportScript.h"
#include "simulation/SimulatedTablet.h"

#include <QCursor>
#include <QFile>
#include <QMutexLocker>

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
    int x = 0, y = 0;
    if (!HidClassPointer::Target(report, length, &x, &y))
        return;
    m_PointerTarget.store((std::uint32_t(x) << 16) | std::uint32_t(y), std::memory_order_release);
    // One move at a time is queued; it takes the latest position when it runs.
    if (!m_bMovePending.exchange(true, std::memory_order_acq_rel))
        QMetaObject::invokeMethod(this, &HostDevices::MovePointer, Qt::QueuedConnection);
}

void HostDevices::MovePointer()
{
    m_bMovePending.store(false, std::memory_order_release);
    const std::uint32_t target = m_PointerTarget.load(std::memory_order_acquire);
    QList<QRect> native, logical;
    QRect desktop;
    {
        QMutexLocker lock(&g_MappingMutex);
        desktop = g_NativeScreenRects[0];
        for (int i = 1; i <= g_ScreenCount && i < kScreenTableSize; ++i) {
            native.append(g_NativeScreenRects[i]);
            logical.append(g_LogicalScreenRects[i]);
        }
    }
    if (desktop.isEmpty())
        return;
    const QPoint pixel = HidClassPointer::ToDesktop(int(target >> 16), int(target & 0xFFFF), desktop);
    const QPoint position = HidClassPointer::ToLogical(pixel, native, logical);
    QCursor::setPos(position);
    if (m_pTrace) {
        const QPoint now = QCursor::pos();
        std::fprintf(m_pTrace, "pointer %d %d\n", now.x(), now.y());
        std::fflush(m_pTrace);
    }
    emit PointerMoved(position);
}
