/*
 * Connects HidClassInput to the desktop's pointer. OnReport() queues a report on the calling
 * thread; the wake posts Deliver() to this object's thread, where each queued move comes back
 * through MoveTo(). MoveTo() converts the position with the shared screen tables, sets the cursor
 * and emits PointerMoved.
 */
#include "simulation/HostPointer.h"

#include "engine/devices/ScreenTables.h"
#include "simulation/HidClassPointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QMutexLocker>
#include <QRect>

HidClassInput::Output HostPointer::OutputFor(HostPointer* pointer)
{
    HidClassInput::Output output;
    output.move = [pointer](int x, int y) { pointer->MoveTo(x, y); };
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The toolkit moves the pointer on its own connection to the display, the buttons go
        // through the input injection's: reading the position back waits until the display
        // has made the moves.
        output.settle = [] { QCursor::pos(); };
        return output;
    }
    // Left empty, this would make HidClassInput fall back to platform::InputInjector, so a
    // function that sends nothing is set. Its static initialiser logs once per run, at the first
    // button change.
    output.buttons = [](const platform::InputRecord*, std::uint32_t) {
        static const bool logged = [] {
            qInfo("the pen's buttons reach the desktop on an X display only, the window system here is \"%s\": "
                  "they are not delivered",
                  qPrintable(QGuiApplication::platformName()));
            return true;
        }();
        Q_UNUSED(logged);
    };
    return output;
}

HostPointer::HostPointer(std::FILE* traceStream, QObject* parent)
    : QObject(parent)
    , m_pTrace(traceStream)
    , m_Input(OutputFor(this),
              [this] { QMetaObject::invokeMethod(this, &HostPointer::Deliver, Qt::QueuedConnection); })
{
}

HostPointer::~HostPointer() = default;

void HostPointer::OnReport(const std::uint8_t* report, std::size_t length)
{
    m_Input.report(report, length);
}

void HostPointer::Deliver()
{
    m_Input.deliver();
}

void HostPointer::MoveTo(int x, int y)
{
    QList<QRect> native, logical;
    QRect desktop;
    {
        // The tables are copied under their mutex, which is released before the cursor is set and
        // the signal emitted. Entry 0 serves as the whole desktop, the entries from 1 on as its
        // monitors.
        QMutexLocker lock(&g_MappingMutex);
        desktop = g_NativeScreenRects[0];
        for (int i = 1; i <= g_ScreenCount && i < kScreenTableSize; ++i) {
            native.append(g_NativeScreenRects[i]);
            logical.append(g_LogicalScreenRects[i]);
        }
    }
    if (desktop.isEmpty())
        return;
    const QPoint pixel = HidClassPointer::ToDesktop(x, y, desktop);
    const QPoint position = HidClassPointer::ToLogical(pixel, native, logical);
    QCursor::setPos(position);
    if (m_pTrace) {
        // Read back rather than taken from position, so the trace shows where the toolkit reports
        // the cursor after the move.
        const QPoint now = QCursor::pos();
        std::fprintf(m_pTrace, "pointer %d %d\n", now.x(), now.y());
        std::fflush(m_pTrace);
    }
    emit PointerMoved(position);
}
