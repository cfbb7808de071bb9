// Cost per pen report of the window's dialogs that show live pen data, measured through the
// real dialogs run by a real settings window, beside floors of our own in the same run.
//
//   PressureDialog/paint:P   the pressure dialog's pen-tip test area drawing a stroke: the
//                            reports go into the window's PenDataFeed (PenDataRoute's), which is
//                            read once a frame, every 4 reports (a tablet's 266 reports a second
//                            on a 60 Hz screen), and hands each record to
//                            MainWindow::ReceivMultiData and on to the dialog's test area, as
//                            while the dialog runs. P = 1: after each frame's records the
//                            posted events are handled and the window painted and flushed, as
//                            the event loop does between frames; P = 0: the same with the
//                            dialog's painting turned off (updates disabled), so that the
//                            figure is the reports' own work (what a dialog does once a frame,
//                            as it paints, waits: the pieces of stroke, the texts)
//   Diagnostics/paint:P      the same for the diagnostics dialog's live pen values
//   StrokeFloor/paint:P      the floor: a minimal widget of the test area's size that draws the
//                            same stroke (a line from the last point, antialiased, its width
//                            following the pressure, on a pixmap it shows) at each report, fed
//                            through a PenDataFeed of its own and painted alike
//   ValuesFloor/paint:P      a minimal widget that shows the same report's values as text
//
// "allocs/report" counts every heap allocation per report. The dialogs run with the
// application's style sheet; the window has a pen tablet and shows no page. Run with
// QT_QPA_PLATFORM=offscreen or on an X server (xvfb-run).

#include "bench/AllocationCount.h"

#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/PenDataRoute.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/PenDataFeed.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/hid/EventData.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/TestLocations.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/pen/CPenDrawWidget.h"
#include "ui/pen/PenPressureDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>

namespace {

// Reports the window takes per frame: a tablet's 266 a second on a 60 Hz screen.
constexpr int kReportsPerFrame = 4;
constexpr double kFullPressure = 8191.0;
const QSize kTestArea(298, 196);
const QColor kAreaBackground(0xEA, 0xEB, 0xEC);
const QColor kStrokeColour(0x6D, 0x6D, 0x6D);
constexpr double kBaseWidth = 7.0;

MainWindow* g_Window = nullptr;
CTablet* g_Tablet = nullptr;

// Report i of a stroke over an area at origin (native desktop pixels, scale 1): a figure of
// eight, the tip down, the pressure rising and falling, the pen tilted a little.
MULTIDRDATA StrokeReport(std::uint32_t i, const QPoint& origin)
{
    const double t = i * 0.02;
    MULTIDRDATA data{};
    data.Flags = EventFlag::PenData;
    data.status = 0x21;   // in range, tip down
    data.screenX = origin.x() + kTestArea.width() * (0.5 + 0.4 * std::sin(t));
    data.screenY = origin.y() + kTestArea.height() * (0.5 + 0.4 * std::sin(2 * t));
    data.pressure = quint16(1000 + 3000 * (1 + std::sin(0.7 * t)));
    data.tiltX = qint8(20 * std::sin(0.3 * t));
    data.tiltY = qint8(20 * std::cos(0.3 * t));
    return data;
}

// Feeds reports through a feed and runs a frame every kReportsPerFrame: the feed's wake, its
// frame read, and (when painting) the posted events and the paint of the windows.
class FrameLoop {
public:
    FrameLoop(PenDataFeed& feed, CTablet* tablet, QPoint origin) : m_Feed(feed), m_Tablet(tablet), m_Origin(origin) {}

    void Report()
    {
        m_Feed.Push(m_Tablet, StrokeReport(m_Next++, m_Origin), false, 0);
        // The wake of the first report after a quiet spell; then the frame timer's reads.
        QCoreApplication::sendPostedEvents(&m_Feed);
        if (++m_SinceFrame == kReportsPerFrame) {
            m_SinceFrame = 0;
            m_Feed.Drain();
            QCoreApplication::sendPostedEvents();
        }
    }

private:
    PenDataFeed& m_Feed;
    CTablet* m_Tablet;
    QPoint m_Origin;
    std::uint32_t m_Next = 0;
    int m_SinceFrame = 0;
};

// Runs the event loop until done or ten seconds passed; whether done.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

bool WaitExposed(QWidget* widget)
{
    widget->show();
    const bool exposed = WaitFor([widget] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
    QCoreApplication::processEvents();
    return exposed;
}

// Runs loop over the state with the feed's reports, counting allocations and frames.
void Measure(benchmark::State& state, FrameLoop& loop)
{
    for (int i = 0; i < 4 * kReportsPerFrame; ++i)
        loop.Report();   // the first frames (the tile, the caches) before counting
    const HeapAllocations allocations(HeapAllocations::AllThreads);
    for (auto _ : state)
        loop.Report();
    state.counters["allocs/report"] = benchmark::Counter(double(allocations.count()) / double(state.iterations()));
}

// --- the dialogs --------------------------------------------------------------------------

// Opens a dialog of the window by open() and, while it runs, measures the reports reaching it
// through the window's feed; origin() gives where the reports fall once the dialog is shown.
template <typename Dialog>
void MeasureDialog(benchmark::State& state, const std::function<void()>& open,
                   const std::function<QPoint(Dialog*)>& origin)
{
    const bool paint = state.range(0) != 0;
    WhenUp<Dialog> run([&](Dialog* dialog) {
        if (WaitExposed(dialog)) {
            dialog->setUpdatesEnabled(paint);
            FrameLoop loop(*g_Window->penDataRoute()->Feed(), g_Tablet, origin(dialog));
            Measure(state, loop);
            dialog->setUpdatesEnabled(true);
        } else {
            state.SkipWithError("the dialog was not shown");
        }
        dialog->done(QDialog::Rejected);
    });
    open();
    if (run.seen != 1)
        state.SkipWithError("the dialog did not open");
}

void PressureDialog(benchmark::State& state)
{
    MeasureDialog<PenPressureDialog>(
        state, [] { g_Window->form()->pens()->LargePenPresspushButton->click(); },
        [](PenPressureDialog* dialog) {
            const QPoint origin = dialog->currentDrawWidget()->mapToGlobal(QPoint(0, 0));
            CPenDrawWidget::s_CursorPos = [origin] { return origin + QPoint(5, 5); };
            return origin;
        });
}
BENCHMARK(PressureDialog)->ArgName("paint")->Arg(0)->Arg(1);

void Diagnostics(benchmark::State& state)
{
    MeasureDialog<DiagnosisFunction>(state, [] { g_Window->ShowDiagnosis(); },
                                     [](DiagnosisFunction*) { return QPoint(100, 100); });
}
BENCHMARK(Diagnostics)->ArgName("paint")->Arg(0)->Arg(1);

// --- the floors ---------------------------------------------------------------------------

class StrokeWidget : public QWidget {
public:
    StrokeWidget() : m_Canvas(kTestArea)
    {
        setFixedSize(kTestArea);
        m_Canvas.fill(kAreaBackground);
    }
    void Draw(const MULTIDRDATA& data)
    {
        const QPointF point(data.screenX - m_Origin.x(), data.screenY - m_Origin.y());
        if (data.pressure != 0) {
            QPainter painter(&m_Canvas);
            painter.setRenderHint(QPainter::Antialiasing);
            QPen stroke(kStrokeColour);
            stroke.setWidthF(kBaseWidth * data.pressure / kFullPressure);
            painter.setPen(stroke);
            painter.drawLine(m_Last, point);
        }
        m_Last = point;
        update();
    }
    QPoint m_Origin;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_Canvas); }

private:
    QPixmap m_Canvas;
    QPointF m_Last;
};

class ValuesWidget : public QWidget {
public:
    ValuesWidget() { setFixedSize(360, 160); }
    void Show(const MULTIDRDATA& data)
    {
        m_Data = data;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QString lines[] = {
            QString::number(m_Data.screenX, 'f', 2), QString::number(m_Data.screenY, 'f', 2),
            QString::number(m_Data.pressure), QString::number(m_Data.tiltX), QString::number(m_Data.tiltY),
            QStringLiteral("In"), QStringLiteral("Pen"),
        };
        int y = 20;
        for (const QString& line : lines) {
            painter.drawText(10, y, line);
            y += 20;
        }
    }

private:
    MULTIDRDATA m_Data{};
};

template <typename Widget>
void Floor(benchmark::State& state, const std::function<void(Widget&, const MULTIDRDATA&)>& show)
{
    const bool paint = state.range(0) != 0;
    Widget widget;
    if (!WaitExposed(&widget)) {
        state.SkipWithError("the floor was not shown");
        return;
    }
    widget.setUpdatesEnabled(paint);
    PenDataFeed feed;
    feed.SetSink([&widget, &show](const PenDataRecord& record) { show(widget, record.data); });
    FrameLoop loop(feed, g_Tablet, widget.mapToGlobal(QPoint(0, 0)));
    Measure(state, loop);
}

void StrokeFloor(benchmark::State& state)
{
    Floor<StrokeWidget>(state, [](StrokeWidget& widget, const MULTIDRDATA& data) {
        if (widget.m_Origin.isNull())
            widget.m_Origin = widget.mapToGlobal(QPoint(0, 0));
        widget.Draw(data);
    });
}
BENCHMARK(StrokeFloor)->ArgName("paint")->Arg(0)->Arg(1);

void ValuesFloor(benchmark::State& state)
{
    Floor<ValuesWidget>(state, [](ValuesWidget& widget, const MULTIDRDATA& data) { widget.Show(data); });
}
BENCHMARK(ValuesFloor)->ArgName("paint")->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir program;
    if (!env.isValid() || !program.isValid()
        || !env.installProgram(QString::fromStdString(stylora::test::ProgramDir()), program.path())) {
        fprintf(stderr, "the program's folder could not be made\n");
        return 1;
    }
    ProgramStart::LoadStyleSheet(app, ProgramStart::StyleSheetPath);
    WindowDevices::NamingStore store;
    SettingsStoreCalls::setForTesting(&store);
    {
        // One monitor at scale 1 holds every window wherever it is placed.
        std::lock_guard lock(g_MappingMutex);
        g_LogicalScreenRects[0] = g_LogicalScreenRects[1] = QRect(-10000, -10000, 20000, 20000);
        g_NativeScreenRects[0] = g_NativeScreenRects[1] = QRect(-10000, -10000, 20000, 20000);
    }
    {
        MainWindow window;
        g_Window = &window;
        g_Tablet = WindowDevices::PutTablet(window, 0, 16);
        WindowDevices::Arrive(g_Tablet, 16, 0xa1);
        if (WaitFor([&window] { return window.pentabletWidgets().size() == 1; }))
            benchmark::RunSpecifiedBenchmarks();
        else
            fprintf(stderr, "the window did not take the tablet\n");
        benchmark::Shutdown();
        g_Window = nullptr;
        WindowDevices::DropAll();
    }
    SettingsStoreCalls::setForTesting(nullptr);
    return 0;
}
