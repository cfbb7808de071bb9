// The pressure dialog of the pen pages: the level classifier, the curve editor's slider grid
// and drag bounds, the tilt slider, the test area's mapping from native pixels and its
// strokes, and a real settings window running the dialog (answered from timers): OK, Cancel,
// "Apply to all APP", a device change or removal while it runs, and pen data routed to the
// test area of the dialog's pen and end.
//
// With STYLORA_GRAB_DIR set, the dialog with a drawn stroke is saved there as a PNG file.

#include "app/window/MainWindow.h"
#include "app/window/PenDataRoute.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "engine/devices/ScreenTables.h"
#include "records/PressBezier.h"
#include "settings/CGlobalData.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/pen/CPenDrawWidget.h"
#include "ui/pen/PenPressureDialog.h"
#include "ui/pen/QPressAdjustWedget.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>

using namespace WindowDevices;

namespace {

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
using Lock = std::lock_guard<std::recursive_mutex>;

// Counts the recorded calls that contain what as a substring. A count of 1 doesn't rule out other
// saves, so the OK test compares the size of the whole list as well.
int Calls(const NamingStore& store, const QString& what)
{
    return int(store.calls.filter(what).size());
}

// Fills both screen tables with a single monitor, held in entries 0 and 1, and empties the rest so
// that no rectangle from an earlier test can still match a point. The two rectangles together give
// the scale: native 1920 wide over logical 1280 is 1.5.
void SetScreens(const QRect& logical, const QRect& native)
{
    // Both tables change under one lock, so a reader that takes the mutex can't see a new logical
    // rectangle beside an old native one.
    std::lock_guard lock(g_MappingMutex);
    for (int i = 0; i < kScreenTableSize; ++i) {
        g_LogicalScreenRects[i] = QRect();
        g_NativeScreenRects[i] = QRect();
    }
    g_LogicalScreenRects[0] = g_LogicalScreenRects[1] = logical;
    g_NativeScreenRects[0] = g_NativeScreenRects[1] = native;
}

void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Rows of a column that differ from the colour of its first row.
int MarkedRows(const QImage& image, int x)
{
    // The reference colour is read at row 2. A stroke crossing that row would turn the count
    // round, so callers draw lower down, at widget rows 50 and 100. Rows 0 and 1 are compared too,
    // and count if they have another colour.
    const QRgb background = image.pixel(x, 2);
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += image.pixel(x, y) != background ? 1 : 0;
    return rows;
}

// Compares over the size of a, so b must be at least as large. A single changed colour value makes
// a pixel count, which lets a result of 0 prove that nothing was drawn.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

// Compares the floats exactly, on purpose: Cancel has to bring back the stored values themselves,
// and a tolerance would hide a curve that came back rounded to the slider's grid. A NaN in either
// curve makes the result false.
bool SameCurve(const PRESSBEZIER& a, const PRESSBEZIER& b)
{
    return a.p0 == b.p0 && a.px == b.px && a.py == b.py && a.p2 == b.p2;
}

// Builds a report at a native pixel. Bit 0 of the status follows the pressure: 8191 gives 0x21 and
// 0 gives 0x20, so a report with pressure 0 also ends a stroke. The remaining fields are zero.
MULTIDRDATA PenAt(const QPoint& native, quint16 pressure)
{
    MULTIDRDATA data{};
    data.status = pressure ? 0x21 : 0x20;
    data.pressure = pressure;
    data.screenX = native.x();
    data.screenY = native.y();
    return data;
}

// Collects the regions a widget paints.
class PaintRegions : public QObject {
public:
    // The region is borrowed, not owned, and has to outlive this object. Declare it first, as the
    // caller does.
    PaintRegions(QWidget* widget, QRegion* painted) : m_Painted(painted) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are united over several paint events, so a repaint split into parts is still
        // seen whole. Returning false passes the event on, and the widget paints as usual.
        if (event->type() == QEvent::Paint)
            *m_Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QRegion* m_Painted;
};

// A test area of the tip's size shown at global (100, 100), the cursor at (150, 150) over it.
bool ShowTestArea(CPenDrawWidget& area, bool percent)
{
    area.resize(298, 196);
    area.move(100, 100);
    area.ShowPercentLabel(percent);
    area.show();
    // The cursor hook is static and stays in force for later widgets, until a test replaces it or
    // cleanup() sets it to null.
    CPenDrawWidget::s_CursorPos = [] { return QPoint(150, 150); };
    return QTest::qWaitForWindowExposed(&area);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each test and each of its data rows. A slot ending in _data supplies the rows of the test with
// the same name.
class PressureEditorTest : public QObject {
    Q_OBJECT

public:
    explicit PressureEditorTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void levels_data();
    void levels();
    void presetLevelOnTheSliderGrid_data();
    void presetLevelOnTheSliderGrid();
    void handleBounds();
    void storedCurveOutsideTheBoxIsClamped();
    void tiltPositions_data();
    void tiltPositions();
    void testAreaMapping();
    void reportRepaintsItsPieceOnly();
    void strokeWidth_data();
    void strokeWidth();
    void strokeStartsAfreshAfterLeaving();
    void nothingWithoutAMonitor();

    void okWritesTheTipCurveAndSaves();
    void cancelRestoresEverything();
    void applyToAllApps_data();
    void applyToAllApps();
    void deviceChangeEndsAsCancel();
    void deviceRemovedWhileRunning();
    void penDataReachesTheTestArea();
    void noSetOnView();

private:
    CTablet* FirstTablet(MainWindow& window);
    // The large pen of the set on view starts at level 0 on both curves, tilt 1.
    void ResetLargePen(MainWindow& window);

    // Borrowed from main(), where the environment is declared before the test object and so
    // outlives it.
    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    // Stands in for the settings store from init() to cleanup(), so the tests can count what the
    // program saves.
    NamingStore m_Store;
};

void PressureEditorTest::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant, which needs the type registered under the
    // name used in the signal.
    qRegisterMetaType<PRESSBEZIER>("PRESSBEZIER");
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void PressureEditorTest::init()
{
    SettingsStoreCalls::setForTesting(&m_Store);
    m_Store.calls.clear();
    // These two flags are globals, not members of a test area, so a stroke left open by one test
    // would otherwise carry over into the next.
    g_bTestTipDown = false;
    g_bTestPenOutside = false;
}

void PressureEditorTest::cleanup()
{
    // The devices go first, while the recording store is still installed; a save made on the way
    // out then lands in m_Store.
    DropAll();
    SettingsStoreCalls::setForTesting(nullptr);
    CPenDrawWidget::s_CursorPos = nullptr;
}

// Puts a tablet in slot 0, announces it and waits up to 10 seconds for the window to show one
// tablet widget. The QVERIFY macro needs a function returning void, so a timeout is reported as
// null and the callers check it.
CTablet* PressureEditorTest::FirstTablet(MainWindow& window)
{
    CTablet* tablet = PutTablet(window, 0, 16);
    Arrive(tablet, 16, 0xa1);
    if (!QTest::qWaitFor([&] { return window.pentabletWidgets().size() == 1; }, 10000))
        return nullptr;
    return tablet;
}

void PressureEditorTest::ResetLargePen(MainWindow& window)
{
    // The pointer from currentAppConfig() leads into the tablet's records, which are freed when a
    // device goes. It is fetched and used under the lock here and not kept.
    Lock lock(g_TabletsMutex);
    PENXMLDATA& pen = window.currentAppConfig()->LargePen;
    pen.Pen = *PressurePreset(0);
    pen.Erase = *PressurePreset(0);
    pen.Tilt = 1.0f;
}

// --- the editor and the classifier alone ---------------------------------------------------

void PressureEditorTest::levels_data()
{
    QTest::addColumn<float>("p0");
    QTest::addColumn<float>("px");
    QTest::addColumn<float>("py");
    QTest::addColumn<int>("level");
    // Each preset has to be classified as its own level, which ties the table of presets to the
    // classifier's limits.
    for (int level = PressureLevelMin; level <= PressureLevelMax; ++level) {
        const PRESSBEZIER& p = *PressurePreset(level);
        QTest::addRow("preset %d", level) << p.p0 << p.px << p.py << level;
    }
    // In the next three rows px is not to the right of p0, so a slope has no ordinary value. With
    // a rise of 1 - py they give 0.5 / 0, then 0 / 0, then 0.5 / -0.1. The first counts as
    // softest, the other two as firmest.
    QTest::newRow("vertical: softest") << 0.2f << 0.2f << 0.5f << -3;
    QTest::newRow("0 / 0: firmest") << 0.2f << 0.2f << 1.0f << 3;
    QTest::newRow("falling: firmest") << 0.6f << 0.5f << 0.5f << 3;
}

void PressureEditorTest::levels()
{
    QFETCH(float, p0);
    QFETCH(float, px);
    QFETCH(float, py);
    QFETCH(int, level);
    QCOMPARE(PenPressureDialog::GetPressLevel(p0, px, py), level);
    QPressAdjustWedget editor;
    editor.SetPressLevel(short(level));
    const PRESSBEZIER loaded = editor.bezier();
    // The way through the editor is checked for rows that carry the preset's own start point. The
    // editor may move p0 to the slider's grid, and the moved curve must still classify as the same
    // level. The null test comes first because the next operand dereferences the preset.
    if (PressurePreset(level) && p0 == PressurePreset(level)->p0)
        QCOMPARE(PenPressureDialog::GetPressLevel(loaded.p0, loaded.px, loaded.py), level);
}

// A preset whose start point is off the slider's grid is put on it by the slider.
void PressureEditorTest::presetLevelOnTheSliderGrid_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<float>("p0");
    QTest::addColumn<int>("emitted");
    // The slider works in steps of 1/250, so a start point of 12/250 is position 12 and 22/250 is
    // position 22. Level 3 needs no rounding: 0.14 * 250 = 35.
    QTest::newRow("level 1") << 1 << 12.0f / 250.0f << 2;
    QTest::newRow("level 2") << 2 << 22.0f / 250.0f << 2;
    QTest::newRow("level 3") << 3 << 0.14f << 1;
    // There is no level 4 among the presets, so the editor keeps its starting curve with p0 at 0
    // and emits nothing.
    QTest::newRow("level 4 changes nothing") << 4 << 0.0f << 0;
}

void PressureEditorTest::presetLevelOnTheSliderGrid()
{
    QFETCH(int, level);
    QFETCH(float, p0);
    QFETCH(int, emitted);
    QPressAdjustWedget editor;
    // The spy has to be in place before the level is set, since the signal comes from within
    // SetPressLevel().
    QSignalSpy changes(&editor, &QPressAdjustWedget::PressSensitivityChange);
    editor.SetPressLevel(short(level));
    QCOMPARE(editor.bezier().p0, p0);
    // Compares just whether anything was emitted; 1 and 2 in the emitted column pass alike. What
    // counts for a listener is the last curve, checked next.
    QCOMPARE(int(changes.size()) >= 1, emitted >= 1);
    if (!changes.isEmpty())
        QCOMPARE(changes.last().at(0).value<PRESSBEZIER>().p0, p0);
}

void PressureEditorTest::handleBounds()
{
    QPressAdjustWedget editor;
    editor.show();
    QLabel* handle = editor.handle();
    QCOMPARE(handle->geometry(), QRect(119, 119, 12, 12));   // level 0: centred at (125, 125)

    // The start slider cannot pass 12 pixels left of the handle's centre.
    editor.startSlider()->setValue(250);
    QCOMPARE(editor.startSlider()->value(), 113);
    QCOMPARE(editor.bezier().p0, 113.0f / 250.0f);
    editor.endSlider()->setValue(250);
    // The end slider counts from the right edge, so its limit is what remains of 250 after the
    // handle's centre and the gap: 250 - 125 - 12 = 113.
    QCOMPARE(editor.endSlider()->value(), 250 - 125 - 12);
    editor.endSlider()->setValue(0);
    // Moves the start point to 100 for the drag below. The handle's left edge can then go no
    // further than 100 + 6 = 106, which puts its centre at 112, again 12 pixels from the start
    // point.
    editor.startSlider()->setValue(100);

    // Dragged far left, the handle stops 6 pixels right of the start point (centre 112).
    QSignalSpy changes(&editor, &QPressAdjustWedget::PressSensitivityChange);
    QTest::mousePress(&editor, Qt::LeftButton, {}, QPoint(125, 125));
    QTest::mouseMove(&editor, QPoint(60, 125));
    QCOMPARE(handle->x(), 106);
    QCOMPARE(editor.p1Point().x(), 112);
    // Moving the mouse shifts the handle without a signal; the curve is emitted once, on release.
    // A listener thus sees one change per drag.
    QCOMPARE(changes.size(), 0);
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(60, 125));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(editor.bezier().px, 112.0f / 250.0f);

    // Below 0 the left edge goes to 0, without the start slider's bound.
    QTest::mousePress(&editor, Qt::LeftButton, {}, QPoint(112, 125));
    QTest::mouseMove(&editor, QPoint(-300, -300));
    // The centre is now at (6, 6), well left of the start point at 100, so px can be smaller than
    // p0. The classifier has to cope with such a curve, as the falling row in levels_data() shows.
    QCOMPARE(handle->pos(), QPoint(0, 0));
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(-300, -300));

    // A release without a drag still emits the curve.
    changes.clear();
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(200, 20));
    QCOMPARE(changes.size(), 1);
    QVERIFY(SameCurve(changes.first().at(0).value<PRESSBEZIER>(), editor.bezier()));
}

void PressureEditorTest::storedCurveOutsideTheBoxIsClamped()
{
    QPressAdjustWedget editor;
    // The arguments are p0, px, py and p2: one below the range, one above, one NaN and one above
    // again.
    editor.SetBezier(-0.5f, 7.0f, std::numeric_limits<float>::quiet_NaN(), 3.0f);
    const PRESSBEZIER curve = editor.bezier();
    // Each value is tested on the side where it left the range. For py the test also catches a NaN
    // that got through, because any comparison with NaN is false.
    QVERIFY(curve.p0 >= 0.0f && curve.px <= 1.0f && curve.py >= 0.0f && curve.p2 <= 1.0f);
    QVERIFY(QRect(0, 0, 250, 250).contains(editor.handle()->geometry().center()));
}

void PressureEditorTest::tiltPositions_data()
{
    QTest::addColumn<float>("tilt");
    QTest::addColumn<int>("position");
    // One slider step is a tilt of 0.25, counted from 1.0 at position 1: 1.75 gives (1.75 - 1) /
    // 0.25 + 1 = 4.
    QTest::newRow("1.75") << 1.75f << 4;
    QTest::newRow("2.0") << 2.0f << 5;
    QTest::newRow("1.0") << 1.0f << 1;
    // A tilt outside 1.0 to 2.0 falls back to position 1 and is not moved to the nearer end: 3.0
    // gives 1, not 5.
    QTest::newRow("0.5") << 0.5f << 1;
    QTest::newRow("3.0") << 3.0f << 1;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 1;
}

void PressureEditorTest::tiltPositions()
{
    QFETCH(float, tilt);
    QFETCH(int, position);
    PenPressureDialog dialog(nullptr);
    auto* slider = dialog.findChild<QSlider*>(QStringLiteral("SleepTimeSlider"));
    QSignalSpy tilts(&dialog, &PenPressureDialog::PenTiltChange);
    dialog.SetTilt(tilt);
    QCOMPARE(slider->value(), position);
    // Loading a stored tilt must be silent. A signal here would look like a change by the user and
    // write a tilt such as 0.5 back as 1.0.
    QCOMPARE(tilts.size(), 0);
    slider->setValue(3);
    // A QSlider set to the value it already has emits nothing, hence the case for position 3. From
    // any other position the move gives one signal with 1 + 2 * 0.25 = 1.5.
    QCOMPARE(tilts.size(), position == 3 ? 0 : 1);
    if (!tilts.isEmpty())
        QCOMPARE(tilts.last().at(0).toFloat(), 1.5f);
}

// --- the test area alone -------------------------------------------------------------------

void PressureEditorTest::testAreaMapping()
{
    SetScreens({0, 0, 1280, 720}, {0, 0, 1920, 1080});
    CPenDrawWidget area;
    QVERIFY(ShowTestArea(area, true));
    const QImage before = area.canvas().toImage();
    // Native (450, 300) divided by 1.5 is logical (300, 200); less the widget's corner at (100,
    // 100) that is (200, 100) on the canvas. Without the scale the point would be (350, 200),
    // outside the 298 x 196 area.
    area.DrawPenData(true, 8191, 450, 300);
    QCOMPARE(area.scale(), 1.5f);
    const QImage after = area.canvas().toImage();
    QVERIFY(after.pixel(200, 100) != before.pixel(200, 100));
    // A pixel 30 to the right stays as it was, so the report made a dot of limited size and not a
    // line or a filled area.
    QCOMPARE(after.pixel(230, 100), before.pixel(230, 100));
    // The percentage follows as the window paints: once a frame, for the frame's last report.
    QCOMPARE(area.percentLabel()->text(), QStringLiteral("Pressure   0%"));
    QTRY_COMPARE(area.percentLabel()->text(), QStringLiteral("Pressure 100%"));

    // Tip down at no pressure draws nothing; the label pads the number.
    area.clear();
    // The comparison image is taken after clear(), so the dot drawn above plays no part in the
    // checks that follow.
    const QImage clean = area.canvas().toImage();
    area.DrawPenData(true, 0, 550, 300);
    QCOMPARE(DifferentPixels(area.canvas().toImage(), clean), 0);
    QTRY_COMPARE(area.percentLabel()->text(), QStringLiteral("Pressure   0%"));

    // The cursor outside the widget: nothing, not even the label.
    CPenDrawWidget::s_CursorPos = [] { return QPoint(20, 20); };
    area.DrawPenData(true, 8191, 600, 300);
    QCOMPARE(DifferentPixels(area.canvas().toImage(), clean), 0);
    QCOMPARE(area.percentLabel()->text(), QStringLiteral("Pressure   0%"));
}

// A report marks only its piece of stroke for repainting; the frame's paint draws it.
void PressureEditorTest::reportRepaintsItsPieceOnly()
{
    SetScreens({0, 0, 1920, 1080}, {0, 0, 1920, 1080});
    CPenDrawWidget area;
    QVERIFY(ShowTestArea(area, false));
    // Lets paint events left over from showing the window run first; they would cover the whole
    // widget and spoil the collected region.
    QCoreApplication::processEvents();
    QRegion painted;
    PaintRegions regions(&area, &painted);
    // The place is read back instead of assuming (100, 100), as a window manager may put the
    // window elsewhere.
    const QPoint at = area.mapToGlobal(QPoint(0, 0));
    area.DrawPenData(true, 8191, at.x() + 50, at.y() + 50);
    area.DrawPenData(true, 8191, at.x() + 60, at.y() + 50);
    QTRY_VERIFY(!painted.isEmpty());
    // The piece from (50, 50) to (60, 50) of width 7, one pixel in on the widget.
    QVERIFY2(QRect(40, 40, 32, 22).contains(painted.boundingRect()),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(painted.boundingRect().x())
                            .arg(painted.boundingRect().y())
                            .arg(painted.boundingRect().width())
                            .arg(painted.boundingRect().height())));
    // Makes sure a stroke is really there: row 50 lies on it, row 70 is 20 pixels below it.
    QVERIFY(area.canvas().toImage().pixel(55, 50) != area.canvas().toImage().pixel(55, 70));
}

void PressureEditorTest::strokeWidth_data()
{
    QTest::addColumn<int>("pressure");
    QTest::addColumn<int>("rows");
    QTest::newRow("full pressure") << 8191 << 8;
    // 4096 is about half of 8191 and has to mark half as many rows, so the width follows the
    // pressure in proportion.
    QTest::newRow("pressure 4096") << 4096 << 4;
}

void PressureEditorTest::strokeWidth()
{
    QFETCH(int, pressure);
    QFETCH(int, rows);
    SetScreens({0, 0, 1920, 1080}, {0, 0, 1920, 1080});
    CPenDrawWidget area;
    QVERIFY(ShowTestArea(area, false));
    // At scale 1 these reports run from x 50 to x 250 on the canvas, at row 100. The column
    // measured below, 150, is in the middle, away from the ends of the stroke.
    for (int x = 150; x <= 350; x += 20)
        area.DrawPenData(true, quint16(pressure), x, 200);
    // Measures the painted widget, not the canvas. The canvas sits one pixel in, so its column 150
    // is column 151 of the grab.
    QCOMPARE(MarkedRows(area.grab().toImage(), 1 + 150), rows);
}

// Leaving the area and coming back with the tip down draws no line between the two places.
void PressureEditorTest::strokeStartsAfreshAfterLeaving()
{
    SetScreens({0, 0, 1920, 1080}, {0, 0, 1920, 1080});
    CPenDrawWidget area;
    QVERIFY(ShowTestArea(area, false));
    area.DrawPenData(true, 8191, 120, 150);   // widget (20, 50)
    // The cursor hook still says (150, 150), over the widget; it is the report's own position,
    // widget x -50, that counts as leaving.
    area.DrawPenData(true, 8191, 50, 150);    // outside
    QVERIFY(g_bTestPenOutside);
    area.DrawPenData(true, 8191, 360, 150);   // widget (260, 50)
    QVERIFY(!g_bTestPenOutside);
    // Column 140 is halfway between the two places, x 20 and x 260. A line joining them would have
    // to cross it.
    QCOMPARE(MarkedRows(area.canvas().toImage(), 140), 0);
}

void PressureEditorTest::nothingWithoutAMonitor()
{
    CPenDrawWidget area;
    QVERIFY(ShowTestArea(area, true));
    const QImage clean = area.canvas().toImage();
    SetScreens({0, 0, 1920, 1080}, {0, 0, 1920, 1080});
    area.DrawPenData(true, 8191, 5000, 5000);   // on no monitor
    SetScreens(QRect(), {0, 0, 1920, 1080});    // the logical table emptied by a display change
    // Native (200, 200) is on the monitor, but a logical width of 0 gives no usable scale, so the
    // report has to be dropped before any mapping.
    area.DrawPenData(true, 8191, 200, 200);
    QCOMPARE(DifferentPixels(area.canvas().toImage(), clean), 0);
    QCOMPARE(area.percentLabel()->text(), QStringLiteral("Pressure   0%"));
}

// --- the dialog run by the settings window -------------------------------------------------

void PressureEditorTest::okWritesTheTipCurveAndSaves()
{
    MainWindow window;
    QVERIFY(FirstTablet(window));
    ResetLargePen(window);
    m_Store.calls.clear();
    // Has to be set up before the click below: the dialog runs inside that click, which returns
    // after it has closed. The callback is run meanwhile, and run.seen tells afterwards that it
    // did.
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        QVERIFY(window.penDataRoute()->IsConnected());
        auto* slider = dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"));
        slider->setValue(1);
        {
            Lock lock(g_TabletsMutex);
            QCOMPARE(window.currentAppConfig()->LargePen.Pen.p0, 12.0f / 250.0f);   // already in force
        }
        slider->setValue(3);
        dialog->findChild<QPushButton*>(QStringLiteral("PenPressDOKBtn"))->click();
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
    QVERIFY(!window.pressureDialog());
    {
        Lock lock(g_TabletsMutex);
        const PRESSBEZIER tip = window.currentAppConfig()->LargePen.Pen;
        QCOMPARE(tip.p0, 0.14f);
        QCOMPARE(tip.px, 0.93f);
    }
    // The level slider on the page itself follows the curve that was accepted.
    QCOMPARE(window.form()->pens()->horizontalSlider_large->value(), 3);
    QCOMPARE(Calls(m_Store, QStringLiteral("largepen")), 1);
    // Together with the count above: one save in all. Trying levels 1 and 3 in the dialog changed
    // the curve in force but stored nothing before OK.
    QCOMPARE(m_Store.calls.size(), 1);
    QVERIFY(!window.penDataRoute()->IsConnected());
}

void PressureEditorTest::cancelRestoresEverything()
{
    MainWindow window;
    QVERIFY(FirstTablet(window));
    PENXMLDATA before{};
    {
        Lock lock(g_TabletsMutex);
        PENXMLDATA& pen = window.currentAppConfig()->LargePen;
        // Start point 0.013 is 3.25 slider steps. Putting it back through the slider would give
        // 3/250 = 0.012, so the test passes only if Cancel restores a kept copy.
        pen.Pen = {0.013f, 0.37f, 0.41f, 0.987f};   // off the slider grid
        pen.Erase = {0.02f, 0.6f, 0.7f, 1.0f};
        pen.Tilt = 1.75f;
        before = pen;
    }
    m_Store.calls.clear();
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        // All three controls are moved, so both curves and the tilt have something to restore.
        dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"))->setValue(-2);
        dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_eraser"))->setValue(2);
        dialog->findChild<QSlider*>(QStringLiteral("SleepTimeSlider"))->setValue(2);
        {
            Lock lock(g_TabletsMutex);
            // Position 2 is a tilt of 1.25, in force before the dialog is answered; the check
            // after Cancel therefore proves a real step back.
            QCOMPARE(window.currentAppConfig()->LargePen.Tilt, 1.25f);
        }
        dialog->findChild<QPushButton*>(QStringLiteral("PenPressDCancelBtn"))->click();
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
    Lock lock(g_TabletsMutex);
    const PENXMLDATA& pen = window.currentAppConfig()->LargePen;
    QVERIFY(SameCurve(pen.Pen, before.Pen));
    QVERIFY(SameCurve(pen.Erase, before.Erase));
    QCOMPARE(pen.Tilt, before.Tilt);
    QCOMPARE(m_Store.calls.size(), 0);
}

void PressureEditorTest::applyToAllApps_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void PressureEditorTest::applyToAllApps()
{
    QFETCH(bool, confirmed);
    MainWindow window;
    CTablet* tablet = FirstTablet(window);
    QVERIFY(tablet);
    ResetLargePen(window);
    {
        Lock lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        for (int i = 0; i < 2; ++i) {
            // The two application records are copies made after ResetLargePen(), so their tip
            // curve starts at level 0. That is why the declined row can expect preset 0 in every
            // record.
            auto app = std::make_unique<TABLETAPPCONFIG>();
            *app = data->CurrentConfig;
            const QString path = QStringLiteral("C:\\Apps\\App%1.exe").arg(i);
            SetRecordText(app->path, path);
            QVERIFY(!AddAppConfig(*data, std::move(app)));
        }
    }
    m_Store.calls.clear();
    // The question comes up from within the click on the apply button, while the dialog is
    // running, so its answer has to be prepared before either of them opens.
    WhenUp<ApplyToAllAPP> question([&](ApplyToAllAPP* box) {
        (confirmed ? box->GetForm().ApplyAPP_ok : box->GetForm().ApplyAPP_cancel)->click();
    });
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("ApplySettingpushButton"));
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("PenPressDTabWidget"));
        // The button belongs to the first tab alone; it hides on the other two and has to come
        // back on return.
        QVERIFY(apply->isVisible());
        tabs->setCurrentIndex(1);
        QVERIFY(!apply->isVisible());
        QCOMPARE(dialog->height(), 481);
        tabs->setCurrentIndex(2);
        QVERIFY(!apply->isVisible());
        tabs->setCurrentIndex(0);
        QVERIFY(apply->isVisible());
        auto* level = dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"));
        // Two levels in a row: it is the last one, -3, that has to reach the other applications,
        // with nothing left over from level 2.
        level->setValue(2);
        level->setValue(-3);
        apply->click();
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
    QCOMPARE(question.seen, 1);
    Lock lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    // Declining has to give the same as Cancel: the level tried in the dialog is gone from the
    // current record too, not merely kept from the others.
    const PRESSBEZIER expected = confirmed ? *PressurePreset(-3) : *PressurePreset(0);
    QVERIFY(SameCurve(data->CurrentConfig.LargePen.Pen, expected));
    for (const TABLETAPPCONFIG* app : data->appConfigs)
        QVERIFY(SameCurve(app->LargePen.Pen, expected));
    QCOMPARE(Calls(m_Store, QStringLiteral("largepen")), confirmed ? 1 : 0);
}

void PressureEditorTest::deviceChangeEndsAsCancel()
{
    MainWindow window;
    QVERIFY(FirstTablet(window));
    ResetLargePen(window);
    m_Store.calls.clear();
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"))->setValue(2);
        // Emitted from inside the running dialog, with level 2 already in force. The curve must go
        // back to level 0 with no save, as if Cancel had been pressed.
        emit window.PenTabletChange();
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
    Lock lock(g_TabletsMutex);
    QVERIFY(SameCurve(window.currentAppConfig()->LargePen.Pen, *PressurePreset(0)));
    QCOMPARE(m_Store.calls.size(), 0);
}

// The device goes while the dialog runs: nothing is written into its freed records.
void PressureEditorTest::deviceRemovedWhileRunning()
{
    MainWindow window;
    QVERIFY(FirstTablet(window));
    ResetLargePen(window);
    m_Store.calls.clear();
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        {
            // The records are freed as on removal, then the slot empties.
            Lock lock(g_TabletsMutex);
            InSlot(0)->FreeTabletRecord();
        }
        DropTablet(0);
        emit window.PenTabletChange();
        // Inside this callback the dialog object still exists and its slider still works, but the
        // records it was opened for are gone. The move must find no place to write to.
        dialog->findChild<QSlider*>(QStringLiteral("horizontalSlider_pen"))->setValue(2);
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
    QCOMPARE(m_Store.calls.size(), 0);
    QVERIFY(!window.pressureDialog());
}

// Pen data reaches the test area of the dialog's pen and end only.
void PressureEditorTest::penDataReachesTheTestArea()
{
    // Wherever the dialog is centred, one monitor at scale 1 holds it.
    SetScreens({-10000, -10000, 20000, 20000}, {-10000, -10000, 20000, 20000});
    MainWindow window;
    CTablet* tablet = FirstTablet(window);
    QVERIFY(tablet);
    ResetLargePen(window);
    WhenUp<PenPressureDialog> run([&](PenPressureDialog* dialog) {
        auto* tip = dialog->findChild<CPenDrawWidget*>(QStringLiteral("widget_pen_tip"));
        auto* eraser = dialog->findChild<CPenDrawWidget*>(QStringLiteral("widget_eraser"));
        // Draws one stroke through the window, as a device would: 17 reports at full pressure from
        // x 40 to x 200, then one at pressure 0 to lift the pen, so that the next stroke starts on
        // its own. Global positions serve as native ones because the scale is 1.
        const auto feed = [&](CPenDrawWidget* area, bool isEraser, int penId) {
            const QPoint at = area->mapToGlobal(QPoint(0, 0));
            // The position is captured by value because the hook stays in use after this call has
            // returned.
            CPenDrawWidget::s_CursorPos = [at] { return at + QPoint(5, 5); };
            for (int x = 40; x <= 200; x += 10)
                window.ReceivMultiData(tablet, PenAt(at + QPoint(x, 60), 8191), isEraser, penId, QString());
            window.ReceivMultiData(tablet, PenAt(at + QPoint(200, 60), 0), isEraser, penId, QString());
        };
        const QImage tipClean = tip->canvas().toImage();
        // Both strokes have the right place and pressure but the wrong pen or the wrong end, so it
        // is the routing alone that has to hold them back.
        feed(tip, false, 1);   // thin pen
        feed(tip, true, 0);    // eraser end on the tip tab
        QCOMPARE(DifferentPixels(tip->canvas().toImage(), tipClean), 0);
        feed(tip, false, 0);
        // A stroke 160 pixels long and about 7 wide changes some 1100 pixels; the limit of 100
        // leaves room for differences in drawing.
        QVERIFY(DifferentPixels(tip->canvas().toImage(), tipClean) > 100);
        SaveGrab(dialog->grab().toImage(), QStringLiteral("pressure-dialog"));

        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("PenPressDTabWidget"));
        tabs->setCurrentIndex(1);
        const QImage eraserClean = eraser->canvas().toImage();
        // The same tip data that drew a moment ago is now refused: the accepted end follows the
        // tab on view.
        feed(eraser, false, 0);   // the tip on the eraser tab
        QCOMPARE(DifferentPixels(eraser->canvas().toImage(), eraserClean), 0);
        feed(eraser, true, 0);
        QVERIFY(DifferentPixels(eraser->canvas().toImage(), eraserClean) > 100);
        dialog->reject();
    });
    window.form()->pens()->LargePenPresspushButton->click();
    QCOMPARE(run.seen, 1);
}

void PressureEditorTest::noSetOnView()
{
    MainWindow window;
    QVERIFY(!window.currentAppConfig());
    m_Store.calls.clear();
    // Should the dialog open after all, this closes it, and the test fails on run.seen instead of
    // waiting for ever.
    WhenUp<PenPressureDialog> run([](PenPressureDialog* dialog) { dialog->reject(); });
    window.form()->pens()->LargePenPresspushButton->click();
    window.form()->pens()->horizontalSlider_thin->setValue(2);
    // Gives the timers time to run, so that a late dialog or save would still be noticed.
    QTest::qWait(20);
    QCOMPARE(run.seen, 0);
    QCOMPARE(m_Store.calls.size(), 0);
}

int main(int argc, char** argv)
{
    // Built before QApplication, so the test environment is in place when the application starts,
    // and taken down after it.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    PressureEditorTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "PressureEditorTest.moc"
