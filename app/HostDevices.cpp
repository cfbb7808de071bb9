#include "app/HostDevices.h"

#include "engine/devices/ScreenTables.h"
#include "simulation/HidClassPointer.h"
#include "simulation/HostVirtualHid.h"
#include "simulation/SimulatedDevices.h"

#include <QCursor>
#include <QList>
#include <QMutexLocker>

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
    , m_pTrace(options.traceStream)
{
    m_pDevice->setReportHandler([this](const std::uint8_t* report, std::size_t length) { OnReport(report, length); });
    if (options.simulatedDevices)
        m_pSimulated = SimulatedDevices::FromEnvironment();
}

HostDevices::~HostDevices()
{
    m_pDevice->setReportHandler(nullptr);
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
